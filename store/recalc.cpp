#include "recalc.h"
#include "database.h"

#include <QSet>
#include <QStringList>

#include <iterator>
#include <optional>
#include <stdexcept>
#include <sqlite3.h>

namespace store {

namespace {

// Each sum reads one covering index range per account (see schema.sql). The entry views join
// outward on keys, so they return every entry exactly once: summing the tables is the same sum and
// spares the joins.
struct Sum {
    const char* column;
    const char* amount;
    const char* table;
    const char* account;
};
constexpr Sum Sums[] = {
    {"z_shouru", "s_jine", "s_shouru", "s_zhanghuid"}, {"z_zhichu", "s_jine", "s_zhichu", "s_zhanghuid"},
    {"z_jiechu", "j_chuMoney", "s_jie_c", "z_id"},     {"z_jieru", "j_chuMoney", "s_jie_r", "z_id"},
    {"z_huanc", "h_jine", "s_jie_c_h", "h_zid"},       {"z_huanr", "h_jine", "s_jie_r_h", "h_zid"},
    {"z_zhuanc", "zxmoney", "s_zhanghuzz", "zh1"},     {"z_zhuanr", "zxmoney", "s_zhanghuzz", "zh2"},
};

// "SET a = x, b = y WHERE a <> x OR b <> y": an account whose figures are already right is
// neither written nor journalled, so a fill with nothing new costs only the reading. `only` limits
// it to some accounts ("id IN (...)").
QString updateChanged(const QList<QPair<QString, QString>>& assignments, const QString& only) {
    QStringList set, differs;
    for (const auto& [column, value] : assignments) {
        set << QStringLiteral("%1 = %2").arg(column, value);
        differs << QStringLiteral("%1 <> %2").arg(column, value);
    }
    const QString changed = differs.join(QStringLiteral(" OR "));
    return QStringLiteral("UPDATE s_zhanghu SET %1 WHERE %2;\n")
        .arg(set.join(QStringLiteral(", ")), only.isEmpty() ? changed : QStringLiteral("%1 AND (%2)").arg(only, changed));
}

QString recalcScript(const QString& only = QString()) {
    QList<QPair<QString, QString>> sums;
    for (const Sum& s : Sums)
        sums << qMakePair(QString::fromLatin1(s.column),
                          QStringLiteral("COALESCE((SELECT SUM(%1) FROM %2 WHERE %3 = s_zhanghu.id), 0)")
                              .arg(QLatin1String(s.amount), QLatin1String(s.table), QLatin1String(s.account)));
    return updateChanged(sums, only) +
           updateChanged({{QStringLiteral("z_jie"), QStringLiteral("z_jieru - z_jiechu")},
                          {QStringLiteral("z_huan"), QStringLiteral("z_huanc - z_huanr")},
                          {QStringLiteral("z_zhuangzhang"), QStringLiteral("z_zhuanr - z_zhuanc")}},
                         only) +
           updateChanged({{QStringLiteral("z_yue"),
                           QStringLiteral("z_zero + z_shouru - z_zhichu + z_jie + z_huan + z_zhuangzhang")}},
                         only);
}

// Every change to a table the figures are summed from, or to the accounts themselves, counts one
// in x_changes; x_summed holds the count the figures were last brought up to date at. A book that
// has not changed since is then not read at all. Triggers count whatever writes the tables, this
// program or any other, so the count cannot miss a change.
constexpr const char* CountedTables[] = {"s_shouru", "s_zhichu",    "s_jie_c",    "s_jie_r",
                                         "s_jie_c_h", "s_jie_r_h", "s_zhanghuzz", "s_zhanghu"};

QString changeCounterScript() {
    QString sql = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS x_balance_state (id INTEGER PRIMARY KEY CHECK (id = 1), "
        "x_changes INTEGER NOT NULL, x_summed INTEGER NOT NULL);\n"
        "INSERT OR IGNORE INTO x_balance_state (id, x_changes, x_summed) VALUES (1, 1, 0);\n");
    for (const char* table : CountedTables)
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            sql += QStringLiteral("CREATE TRIGGER IF NOT EXISTS x_balance_%1_%2 AFTER %3 ON %1 BEGIN "
                                  "UPDATE x_balance_state SET x_changes = x_changes + 1; END;\n")
                       .arg(QLatin1String(table), QString(QLatin1Char(event[0])).toLower(), QLatin1String(event));
    // whatever changed while a trigger was missing went uncounted: sum once more
    sql += QStringLiteral("UPDATE x_balance_state SET x_summed = x_changes - 1;\n");
    return sql;
}

bool countersInPlace(Database& db) {
    return db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                       "name GLOB 'x_balance_*'")) == qint64(3 * std::size(CountedTables));
}

} // namespace

void RecalcAccountBalances(Database& db) {
    static const QString script = recalcScript();
    static const QString counter = changeCounterScript();
    // Inside the caller's transaction (an import) the recomputation is part of it.
    std::optional<Transaction> tx;
    if (sqlite3_get_autocommit(db.handle()))
        tx.emplace(db);
    // A book from before the counter, or one that lost a trigger, gets it here and is summed once.
    if (!countersInPlace(db))
        db.execScript(counter);
    if (db.scalarInt(QStringLiteral("SELECT x_changes <> x_summed FROM x_balance_state")) == 0) {
        if (tx)
            tx->commit();
        return;
    }
    db.execScript(script);
    // the accounts written just now counted as changes too: the figures are right as of this count
    db.execScript(QStringLiteral("UPDATE x_balance_state SET x_summed = x_changes;"));
    if (tx)
        tx->commit();
}

bool AccountBalancesUpToDate(Database& db) {
    return countersInPlace(db) &&
           db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM x_balance_state WHERE x_changes = x_summed")) == 1;
}

void RecalcAccountBalancesOf(Database& db, const QSet<qint64>& accounts) {
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("RecalcAccountBalancesOf outside a transaction");
    static const QString counter = changeCounterScript();
    if (!countersInPlace(db))
        db.execScript(counter);
    QStringList ids;
    for (const qint64 id : accounts)
        ids << QString::number(id);
    if (!ids.isEmpty())
        db.execScript(recalcScript(QStringLiteral("id IN (%1)").arg(ids.join(QLatin1Char(',')))));
    db.execScript(QStringLiteral("UPDATE x_balance_state SET x_summed = x_changes;"));
}

void PauseEntryCounting(Database& db) {
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("PauseEntryCounting outside a transaction");
    db.execScript(QStringLiteral("DROP TRIGGER IF EXISTS x_balance_s_shouru_i; DROP TRIGGER IF EXISTS x_balance_s_zhichu_i;"));
}

} // namespace store
