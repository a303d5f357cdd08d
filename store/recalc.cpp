#include "recalc.h"
#include "database.h"

#include <optional>
#include <sqlite3.h>

namespace store {

void RecalcAccountBalances(Database& db) {
    // Each sum reads one covering index range per account (see schema.sql). The entry views join
    // outward on keys, so they return every entry exactly once: summing the tables is the same sum
    // and spares the joins.
    // Inside the caller's transaction (an import) the recomputation is part of it.
    std::optional<Transaction> tx;
    if (sqlite3_get_autocommit(db.handle()))
        tx.emplace(db);
    db.execScript(QStringLiteral(R"(
UPDATE s_zhanghu SET
  z_shouru = COALESCE((SELECT SUM(s_jine) FROM s_shouru WHERE s_zhanghuid = s_zhanghu.id), 0),
  z_zhichu = COALESCE((SELECT SUM(s_jine) FROM s_zhichu WHERE s_zhanghuid = s_zhanghu.id), 0),
  z_jiechu = COALESCE((SELECT SUM(j_chuMoney) FROM s_jie_c WHERE z_id = s_zhanghu.id), 0),
  z_jieru = COALESCE((SELECT SUM(j_chuMoney) FROM s_jie_r WHERE z_id = s_zhanghu.id), 0),
  z_huanc = COALESCE((SELECT SUM(h_jine) FROM s_jie_c_h WHERE h_zid = s_zhanghu.id), 0),
  z_huanr = COALESCE((SELECT SUM(h_jine) FROM s_jie_r_h WHERE h_zid = s_zhanghu.id), 0),
  z_zhuanc = COALESCE((SELECT SUM(zxmoney) FROM s_zhanghuzz WHERE zh1 = s_zhanghu.id), 0),
  z_zhuanr = COALESCE((SELECT SUM(zxmoney) FROM s_zhanghuzz WHERE zh2 = s_zhanghu.id), 0);
UPDATE s_zhanghu SET z_jie = z_jieru - z_jiechu, z_huan = z_huanc - z_huanr, z_zhuangzhang = z_zhuanr - z_zhuanc;
UPDATE s_zhanghu SET z_yue = z_zero + z_shouru - z_zhichu + z_jie + z_huan + z_zhuangzhang;
)"));
    if (tx)
        tx->commit();
}

} // namespace store
