/*
 * Builds the income and expense report of a year or month next to the same period a year earlier.
 * reportPeriod turns year and month into text dates, the statement functions put those dates into
 * SQL, and buildReport runs each statement through the host and shapes the rows. Category rows are
 * regrouped in memory into top levels with their sub-categories, which also yields the overall
 * income and expense. Member and account rows are taken over in the order of the query, and the
 * trend is laid over a list of zero points.
 */
#include "report.h"

#include "amounts.h"

#include "store/entrykind.h"

#include <QDate>
#include <algorithm>

namespace tools {

using store::Money;

namespace {

QString day(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

Money moneyAt(const QVariantList& row, int column) {
    // A NULL sum, like a column the row does not have, counts as zero.
    return Money::fromUnits(row.value(column).isNull() ? 0 : row.value(column).toLongLong());
}

QString textAt(const QVariantList& row, int column, const QString& missing) {
    const QVariant v = row.value(column);
    return v.isNull() ? missing : v.toString();
}

// Both periods in one pass: the WHERE keeps them, CASE splits them. Days are our own
// yyyy-MM-dd text, never typed by the user.
QString periodFilter(const QString& column, const ReportPeriod& p) {
    // BETWEEN includes both ends. Comparing the days as text works because yyyy-MM-dd sorts in
    // date order.
    return QStringLiteral("((%1 BETWEEN '%2' AND '%3') OR (%1 BETWEEN '%4' AND '%5'))")
        .arg(column, p.from, p.to, p.previousFrom, p.previousTo);
}

QString currentSum(const QString& amount, const QString& dayColumn, const ReportPeriod& p) {
    // Comparing with p.from is enough, as periodFilter has dropped the days outside both periods
    // and the earlier one ends before p.from. For March 2026, 2026-03-05 counts here and
    // 2025-03-31 goes to previousSum.
    return QStringLiteral("COALESCE(SUM(CASE WHEN %1 >= '%2' THEN %3 ELSE 0 END), 0)").arg(dayColumn, p.from, amount);
}

QString previousSum(const QString& amount, const QString& dayColumn, const ReportPeriod& p) {
    return QStringLiteral("COALESCE(SUM(CASE WHEN %1 < '%2' THEN %3 ELSE 0 END), 0)").arg(dayColumn, p.from, amount);
}

// Larger current amount first, then larger previous amount; the name settles ties so that the
// order does not depend on how the rows arrived.
bool byAmount(const Comparison& a, const Comparison& b, const QString& an, const QString& bn) {
    if (a.current != b.current)
        return a.current > b.current;
    if (a.previous != b.previous)
        return a.previous > b.previous;
    return an < bn;
}

// Groups the rows under their top level by name, adds each row to that group and to total, and
// returns every group as a heading line followed by its sorted sub-lines. total is added to, not
// reset, so the caller passes it in as zero.
QList<CategoryLine> categoryLines(const lili::QueryRows& rows, Comparison& total) {
    struct Top {
        QString name;
        Comparison sum;
        QList<CategoryLine> subs;
    };
    QList<Top> tops;
    const QString deleted = QStringLiteral("（分类已删除）");
    for (const QVariantList& row : rows.rows) {
        // columns: sub name, parent id, parent name, current, previous
        const bool missing = row.value(0).isNull();
        // A parent id of 0 marks a category that is itself a top level, so these are entries
        // booked directly on it.
        const bool isTop = !missing && row.value(1).toLongLong() == 0;
        const QString sub = textAt(row, 0, deleted);
        // Three cases: a deleted category goes under the deleted heading, a top level under its
        // own name, and a sub-category under its parent. If only the parent is gone, the
        // sub-category keeps its name below the deleted heading.
        const QString top = missing ? deleted : isTop ? sub : textAt(row, 2, deleted);
        const Comparison c{moneyAt(row, 3), moneyAt(row, 4)};
        auto it = std::find_if(tops.begin(), tops.end(), [&](const Top& t) { return t.name == top; });
        if (it == tops.end()) {
            tops << Top{top, {}, {}};
            // Appending may move the list's storage, so the iterator is taken anew.
            it = tops.end() - 1;
        }
        it->sum.current += c.current;
        it->sum.previous += c.previous;
        if (!missing) // a deleted category has no sub-categories to tell apart
            it->subs << CategoryLine{isTop ? QStringLiteral("（%1）").arg(sub) : sub, false, c};
        total.current += c.current;
        total.previous += c.previous;
    }
    // Sorted only now, because the group sums are not final until the last row has been added.
    std::sort(tops.begin(), tops.end(),
              [](const Top& a, const Top& b) { return byAmount(a.sum, b.sum, a.name, b.name); });
    QList<CategoryLine> out;
    for (Top& t : tops) {
        std::sort(t.subs.begin(), t.subs.end(), [](const CategoryLine& a, const CategoryLine& b) {
            return byAmount(a.amount, b.amount, a.name, b.name);
        });
        out << CategoryLine{t.name, true, t.sum};
        out << t.subs;
    }
    return out;
}

} // namespace

ReportPeriod reportPeriod(int year, int month) {
    ReportPeriod p;
    p.year = year;
    p.month = month;
    const QDate first = month == 0 ? QDate(year, 1, 1) : QDate(year, month, 1);
    const QDate last = month == 0 ? QDate(year, 12, 31) : first.addMonths(1).addDays(-1);
    p.from = day(first);
    p.to = day(last);
    // a year earlier; 29 February's month simply ends on the 28th then
    const QDate prevFirst = first.addYears(-1);
    const QDate prevLast = month == 0 ? QDate(year - 1, 12, 31) : prevFirst.addMonths(1).addDays(-1);
    p.previousFrom = day(prevFirst);
    p.previousTo = day(prevLast);
    return p;
}

QString ReportPeriod::name() const {
    return month == 0 ? QStringLiteral("%1年").arg(year) : QStringLiteral("%1年%2月").arg(year).arg(month);
}

QString ReportPeriod::previousName() const {
    return month == 0 ? QStringLiteral("%1年").arg(year - 1) : QStringLiteral("%1年%2月").arg(year - 1).arg(month);
}

QString ReportPeriod::title() const {
    return name() + QStringLiteral("收支报表");
}

QString changePercent(const Comparison& c) {
    if (c.previous.isZero())
        return QStringLiteral("—");
    // tenths of a percent: change * 1000 / |previous|
    __int128 num = __int128(c.change().units()) * 1000;
    // Dividing by the absolute value lets the sign follow the direction of the change: a balance
    // going from -200 to -100 gives +50.0%, not -50.0%.
    __int128 den = c.previous.units() < 0 ? -__int128(c.previous.units()) : __int128(c.previous.units());
    const __int128 q = store::divRound(num, den);
    // The sign is split off because the tenths are printed as two whole numbers. From 800 to 900 q
    // is 125, which prints as +12.5%; a change that rounds to zero prints as +0.0%.
    const bool negative = q < 0;
    const qint64 a = qint64(negative ? -q : q);
    return QStringLiteral("%1%2.%3%").arg(negative ? QStringLiteral("-") : QStringLiteral("+")).arg(a / 10).arg(a % 10);
}

QString categoryStatement(bool income, const ReportPeriod& p) {
    const store::EntryKindInfo& k = store::infoOf(income ? store::EntryKind::Income : store::EntryKind::Expense);
    const QString entries = QLatin1String(k.entries);
    const QString cats = QLatin1String(k.categories);
    // The LEFT JOINs keep entries whose category or parent no longer exists, with NULL names that
    // categoryLines replaces; an inner join would drop their money from the totals. The column
    // order must match the indexes read there.
    return QStringLiteral("SELECT c.f_name, c.f_id, t.f_name, %1, %2 FROM %3 e "
                          "LEFT JOIN %4 c ON c.id = e.f_fenleiid LEFT JOIN %4 t ON t.id = c.f_id "
                          "WHERE %5 GROUP BY e.f_fenleiid")
        .arg(currentSum(QStringLiteral("e.s_jine"), QStringLiteral("e.s_date"), p),
             previousSum(QStringLiteral("e.s_jine"), QStringLiteral("e.s_date"), p), entries, cats,
             periodFilter(QStringLiteral("e.s_date"), p));
}

QString dimensionStatement(Dimension d, const ReportPeriod& p) {
    const bool member = d == Dimension::Member;
    const QString key = member ? QStringLiteral("s_userid") : QStringLiteral("s_zhanghuid");
    const QString names =
        member ? QStringLiteral("s_user n ON n.id = x.k") : QStringLiteral("s_zhanghu n ON n.id = x.k");
    const QString name = member ? QStringLiteral("n.s_name") : QStringLiteral("n.z_name");
    // Income and expenses are stacked with a zero in the other's column, so someone with only one
    // kind still gets a row. Joining the two tables directly would pair up their entries and count
    // amounts several times.
    const QString part = QStringLiteral("SELECT %1 AS k, s_date AS d, s_jine AS i, 0 AS o FROM s_shouru WHERE %2 "
                                        "UNION ALL SELECT %1, s_date, 0, s_jine FROM s_zhichu WHERE %2")
                             .arg(key, periodFilter(QStringLiteral("s_date"), p));
    // Grouping by the key rather than the name keeps two members of the same name apart. IS NULL
    // is 0 for a name that was found and 1 otherwise, which puts the deleted ones last.
    return QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM (%6) x LEFT JOIN %7 GROUP BY x.k ORDER BY %1 IS NULL, x.k")
        .arg(name, currentSum(QStringLiteral("x.i"), QStringLiteral("x.d"), p),
             previousSum(QStringLiteral("x.i"), QStringLiteral("x.d"), p),
             currentSum(QStringLiteral("x.o"), QStringLiteral("x.d"), p),
             previousSum(QStringLiteral("x.o"), QStringLiteral("x.d"), p), part, names);
}

QString trendStatement(const ReportPeriod& p) {
    // The characters of yyyy-MM-dd from the sixth are the month and from the ninth the day; the
    // CAST turns 03 into 3 for use as the point's key.
    const QString key = p.month == 0 ? QStringLiteral("substr(d, 6, 2)") : QStringLiteral("substr(d, 9, 2)");
    return QStringLiteral("SELECT CAST(%1 AS INTEGER), COALESCE(SUM(i), 0), COALESCE(SUM(o), 0) FROM ("
                          "SELECT s_date AS d, s_jine AS i, 0 AS o FROM s_shouru WHERE s_date BETWEEN '%2' AND '%3' "
                          "UNION ALL SELECT s_date, 0, s_jine FROM s_zhichu WHERE s_date BETWEEN '%2' AND '%3') "
                          "GROUP BY 1 ORDER BY 1")
        .arg(key, p.from, p.to);
}

Report buildReport(lili::IQueryHost& host, int year, int month) {
    Report r;
    r.period = reportPeriod(year, month);
    // categoryLines also fills r.income, and r.expense below; the balance is derived from these
    // two.
    r.incomeCategories = categoryLines(host.OpenQuery(categoryStatement(true, r.period)), r.income);
    r.expenseCategories = categoryLines(host.OpenQuery(categoryStatement(false, r.period)), r.expense);
    const QString deletedMember = QStringLiteral("（成员已删除）");
    const QString deletedAccount = QStringLiteral("（账户已删除）");
    for (Dimension d : {Dimension::Member, Dimension::Account}) {
        const auto rows = host.OpenQuery(dimensionStatement(d, r.period));
        auto& lines = d == Dimension::Member ? r.members : r.accounts;
        for (const QVariantList& row : rows.rows)
            lines << MemberLine{textAt(row, 0, d == Dimension::Member ? deletedMember : deletedAccount),
                                {moneyAt(row, 1), moneyAt(row, 2)},
                                {moneyAt(row, 3), moneyAt(row, 4)}};
    }
    const int points = month == 0 ? 12 : QDate(year, month, 1).daysInMonth();
    // The trend statement returns no row for a month or day without entries, so each point is
    // first laid down with zeros.
    for (int k = 1; k <= points; ++k)
        r.trend << TrendPoint{k, {}, {}};
    for (const QVariantList& row : host.OpenQuery(trendStatement(r.period)).rows) {
        const int k = row.value(0).toInt();
        // Keys start at 1 and the list at 0; the check keeps a day text with an unexpected number
        // from indexing outside the list.
        if (k >= 1 && k <= points)
            r.trend[k - 1] = TrendPoint{k, moneyAt(row, 1), moneyAt(row, 2)};
    }
    return r;
}

} // namespace tools
