#include "amountlimit.h"

#include <limits>

namespace store {

QString amountLimitText() {
    return QStringLiteral("金额不能超过%1元。").arg(Money::fromUnits(Money::MaxUnits).toGrid());
}

void checkRoomForAmount(Database& db, Money amount) {
    // One scan of each money column; SUM itself refuses a column that already overflows.
    static const char* const columns[][2] = {
        {"s_shouru", "s_jine"},    {"s_zhichu", "s_jine"},    {"s_zhanghu", "z_zero"}, {"s_zhanghuzz", "zxmoney"},
        {"s_jie_c", "j_chuMoney"}, {"s_jie_r", "j_chuMoney"}, {"s_jie_c_h", "h_jine"}, {"s_jie_r_h", "h_jine"},
        {"s_yushuan", "y_money"},  {"s_jihua_s", "j_jine"},   {"s_jihua_z", "j_jine"},
    };
    QStringList parts;
    for (const auto& c : columns)
        parts << QStringLiteral("(SELECT COALESCE(SUM(ABS(%2)), 0) FROM %1)")
                     .arg(QLatin1String(c[0]), QLatin1String(c[1]));
    const QString refused =
        QStringLiteral("已保存的金额合计太大，再保存这笔金额将无法准确计算合计。请先修改或删除金额过大的记录。");
    __int128 total = amount.units() < 0 ? -static_cast<__int128>(amount.units()) : amount.units();
    try {
        auto s = db.prepare(QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")));
        s.next();
        for (int i = 0; i < s.columnCount(); ++i)
            total += s.integer(i);
    } catch (const DbError& e) {
        if (isOverflow(e))
            throw DbError(refused);
        throw;
    }
    if (total > std::numeric_limits<qint64>::max())
        throw DbError(refused);
}

bool isOverflow(const DbError& e) {
    return e.message() == QLatin1String("integer overflow");
}

} // namespace store
