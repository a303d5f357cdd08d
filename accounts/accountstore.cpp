/*
 * Reads and writes the account rows in s_zhanghu and keeps the monthly sums in s_renls from which
 * the chart is drawn. rebuildChartTable fills that table for all accounts at once, and
 * monthlyFigures reads a single account from it, so its answer is only as recent as the last
 * rebuild.
 */
#include "accountstore.h"

#include "store/day.h"
#include "store/entrykind.h"

namespace accounts {

using store::Database;
using store::Money;

// Six months including the current one: for 15 March the window runs from 1 October to 15 March.
ChartWindow chartWindow(const QDate& today) {
    return {store::firstOfMonth(today).addMonths(-5), today};
}

store::Statement accountList(Database& db) {
    return db.prepare(QStringLiteral("SELECT * FROM s_zhanghu ORDER BY id DESC"));
}

// The sums are assigned by position, so the SELECT must keep the order of the members of
// AccountTotals.
AccountTotals accountTotals(Database& db) {
    auto s = db.prepare(
        QStringLiteral("SELECT SUM(z_zero), SUM(z_shouru), SUM(z_zhichu), SUM(z_jie), SUM(z_huan), SUM(z_zhuangzhang), "
                       "SUM(z_yue) FROM s_zhanghu"));
    AccountTotals t;
    if (s.next())
        t = {s.money(0), s.money(1), s.money(2), s.money(3), s.money(4), s.money(5), s.money(6)};
    return t;
}

qint64 insertAccount(Database& db, const AccountFields& f) {
    db.prepare(QStringLiteral("INSERT INTO s_zhanghu (z_name, z_zero, z_other) VALUES (:name, :zero, :other)"))
        .bind(":name", f.name)
        .bind(":zero", f.opening)
        .bind(":other", f.note)
        .exec();
    return db.lastInsertId();
}

void updateAccount(Database& db, qint64 id, const AccountFields& f) {
    db.prepare(QStringLiteral("UPDATE s_zhanghu SET z_name = :name, z_zero = :zero, z_other = :other WHERE id = :id"))
        .bind(":name", f.name)
        .bind(":zero", f.opening)
        .bind(":other", f.note)
        .bind(":id", id)
        .exec();
    // Zero changes means that no row had this id; a row that is found counts even if its values
    // stay the same.
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("该账户已不存在，无法保存修改。"));
}

void deleteAccount(Database& db, qint64 id) {
    db.prepare(QStringLiteral("DELETE FROM s_zhanghu WHERE id = :id")).bind(":id", id).exec();
}

void rebuildChartTable(Database& db, const QDate& today) {
    const ChartWindow w = chartWindow(today);
    // The entry views join their names outward, so they return each entry once: grouping the
    // tables themselves gives the same rows and lets the date index narrow the window.
    static const QString insert =
        QStringLiteral("INSERT INTO s_renls (sdate, %1, sname) "
                       "SELECT substr(s_date, 1, 7), SUM(s_jine), CAST(s_zhanghuid AS TEXT) FROM %2 "
                       "WHERE s_date BETWEEN :first AND :last GROUP BY substr(s_date, 1, 7), s_zhanghuid");
    // Emptying and refilling are committed together, so a rebuild that fails halfway does not
    // commit a partly filled table.
    store::Transaction tx(db);
    db.execScript(QStringLiteral("DELETE FROM s_renls"));
    // Each kind adds its own rows and fills only its own sum column. A month with income and
    // expense therefore has separate rows for them, which monthlyFigures brings together.
    for (store::EntryKind kind : store::entryKinds) {
        const store::EntryKindInfo& k = store::infoOf(kind);
        db.prepare(insert.arg(QLatin1String(k.memberSumColumn), QLatin1String(k.entries)))
            .bind(":first", w.first)
            .bind(":last", w.last)
            .exec();
    }
    tx.commit();
}

// SUM skips NULL but yields NULL when there is nothing else, and a difference with NULL is NULL: a
// month with only an income of 300 gives 300, empty, empty. Months without any row are left out,
// not returned as zeros.
QList<MonthFigures> monthlyFigures(Database& db, qint64 accountId) {
    auto s = db.prepare(QStringLiteral("SELECT sdate, SUM(s_s), SUM(s_z), SUM(s_s) - SUM(s_z) FROM s_renls "
                                       "WHERE sname = :zid GROUP BY sdate ORDER BY sdate"));
    // sname holds the account id as text, as rebuildChartTable casts it, so the id is bound as
    // text too.
    s.bind(":zid", QString::number(accountId));
    QList<MonthFigures> months;
    while (s.next())
        months.append({s.text(0), s.moneyOrNull(1), s.moneyOrNull(2), s.moneyOrNull(3)});
    return months;
}

} // namespace accounts
