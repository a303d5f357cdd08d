/*
 * Runs the SQL behind the home page and turns the rows into amounts, totals and chart points. The
 * functions keep no state between calls; each gets the database, and those limited to a period
 * also get a day or a year, from which they bind inclusive date bounds. Chart queries select a
 * label and an amount, in that order, so that points() can read them all. Only memberSums()
 * writes, to its work table.
 */
#include "homedata.h"

#include "store/database.h"
#include "store/day.h"

namespace shell::home {

using store::Money;

namespace {
QString entries(EntryKind kind) {
    return QLatin1String(store::infoOf(kind).entries);
}

QDate yearStart(int year) {
    return QDate(year, 1, 1);
}
QDate yearEnd(int year) {
    return QDate(year, 12, 31);
}

// Expects a statement with its parameters already bound, and keeps the order of its rows, so each
// caller's ORDER BY decides the order in the chart.
QList<ChartPoint> points(store::Statement& s) {
    QList<ChartPoint> out;
    while (s.next())
        out.append({s.text(0), s.money(1)});
    return out;
}
} // namespace

Money monthSum(store::Database& db, EntryKind kind, const QDate& day) {
    // A table name cannot be a bound parameter, so it is put into the text; it comes from
    // store::infoOf(), not from input.
    auto s = db.prepare(
        QStringLiteral("SELECT COALESCE(SUM(s_jine),0) FROM %1 WHERE s_date BETWEEN :a AND :b").arg(entries(kind)));
    s.bind(":a", store::firstOfMonth(day)).bind(":b", store::lastOfMonth(day));
    return s.next() ? s.money(0) : Money();
}

Totals totalsAllTime(store::Database& db) {
    auto s =
        db.prepare(QStringLiteral("SELECT SUM(z_shouru), SUM(z_zhichu), SUM(z_jieru), SUM(z_jiechu) FROM s_zhanghu"));
    // The columns are assigned by position, so their order in the SELECT must stay that of the
    // fields in Totals.
    Totals t;
    if (s.next())
        t = {s.moneyOrNull(0), s.moneyOrNull(1), s.moneyOrNull(2), s.moneyOrNull(3)};
    return t;
}

Totals totalsOfYear(store::Database& db, int year) {
    auto s = db.prepare(QStringLiteral("SELECT (SELECT SUM(s_jine) FROM s_shouru WHERE s_date BETWEEN :a AND :b),"
                                       " (SELECT SUM(s_jine) FROM s_zhichu WHERE s_date BETWEEN :a AND :b),"
                                       " (SELECT SUM(j_yuMoney) FROM s_jie_r WHERE j_date BETWEEN :a AND :b),"
                                       " (SELECT SUM(j_yuMoney) FROM s_jie_c WHERE j_date BETWEEN :a AND :b)"));
    // Each bound is given once, though :a and :b stand in all four subqueries.
    s.bind(":a", yearStart(year)).bind(":b", yearEnd(year));
    Totals t;
    if (s.next())
        t = {s.moneyOrNull(0), s.moneyOrNull(1), s.moneyOrNull(2), s.moneyOrNull(3)};
    return t;
}

std::optional<Money> totalBalance(store::Database& db) {
    auto s = db.prepare(QStringLiteral("SELECT SUM(z_yue) AS csmoney FROM s_zhanghu"));
    return s.next() ? s.moneyOrNull(0) : std::nullopt;
}

QList<ChartPoint> accountBalances(store::Database& db) {
    auto s = db.prepare(QStringLiteral("SELECT z_name, z_yue FROM s_zhanghu ORDER BY id"));
    return points(s);
}

QList<ChartPoint> monthlySums(store::Database& db, EntryKind kind, int year) {
    // Characters 6 and 7 of the date are the month: 2024-03-15 gives 03月. Two digits make the text
    // order the calendar order. A month without entries gets no row, hence no bar.
    auto s = db.prepare(QStringLiteral("SELECT substr(s_date,6,2)||'月' AS x_date, SUM(s_jine) FROM %1"
                                       " WHERE s_date BETWEEN :a AND :b GROUP BY substr(s_date,6,2) ORDER BY 1")
                            .arg(entries(kind)));
    s.bind(":a", yearStart(year)).bind(":b", yearEnd(year));
    return points(s);
}

QList<ChartPoint> topCategories(store::Database& db, EntryKind kind, int year) {
    // Equal sums are ordered by name, so which category takes the eighth place does not vary
    // between runs.
    auto s = db.prepare(QStringLiteral("SELECT f_name, SUM(s_jine) FROM %1 WHERE s_date BETWEEN :a AND :b"
                                       " GROUP BY f_name ORDER BY SUM(s_jine) DESC, f_name LIMIT 8")
                            .arg(QLatin1String(store::infoOf(kind).view)));
    s.bind(":a", yearStart(year)).bind(":b", yearEnd(year));
    return points(s);
}

QList<ChartPoint> dailyExpense(store::Database& db, int year) {
    // Days without spending give no row. The label must stay yyyy-MM-dd, as HomeChart::showLine()
    // cuts off its first five characters.
    auto s = db.prepare(QStringLiteral("SELECT s_date, SUM(s_jine) FROM s_zhichu WHERE s_date BETWEEN :a AND :b"
                                       " GROUP BY s_date ORDER BY s_date"));
    s.bind(":a", yearStart(year)).bind(":b", yearEnd(year));
    return points(s);
}

QList<MemberSums> memberSums(store::Database& db) {
    // The work table is refilled immediately before it is read; one transaction keeps the three
    // steps and the read together.
    // Each side is summed per member id first, from the (s_userid, s_jine) index alone, and only
    // those few sums are joined to the names: the same groups as the view's (an entry whose member
    // is gone has no name), without joining every entry to its names.
    static const QString insert = QStringLiteral("INSERT INTO s_renls (sname, %1) SELECT u.s_name, SUM(t.total) FROM "
                                                 "(SELECT s_userid, SUM(s_jine) AS total FROM %2 GROUP BY s_userid) t "
                                                 "LEFT JOIN s_user u ON u.id = t.s_userid GROUP BY u.s_name;");
    QString script = QStringLiteral("DELETE FROM s_renls;");
    // Each kind adds its own rows, filling only its own sum column.
    for (EntryKind k : store::entryKinds)
        script += insert.arg(QLatin1String(store::infoOf(k).memberSumColumn), entries(k));
    store::Transaction tx(db);
    db.execScript(script);
    QList<MemberSums> out;
    {
        // Grouping by name merges the rows of both kinds: a member with an income row of 100 and
        // an expense row of 40 comes out once, with both sums. The block ends this statement
        // before the commit.
        auto s = db.prepare(
            QStringLiteral("SELECT sname AS s_name, SUM(s_s) AS s_s1, SUM(s_z) AS s_z1 FROM s_renls GROUP BY sname"));
        while (s.next())
            out.append({s.text(0), s.moneyOrNull(1), s.moneyOrNull(2)});
    }
    tx.commit();
    return out;
}

qint64 usageCount(store::Database& db) {
    return db.scalarInt(QStringLiteral("SELECT (SELECT COUNT(*) FROM s_shouru) + (SELECT COUNT(*) FROM s_zhichu)"));
}

} // namespace shell::home
