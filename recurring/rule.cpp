/*
 * Computes the days of a repeating rule by index, counting from the first day and not from the
 * previous occurrence. occurrence applies the rule's end to the plain sequence from unbounded;
 * dueUntil walks it forward, and firstIndexFrom turns a day back into an index. The functions keep
 * no state, so a caller has to remember only the index it has reached.
 */
#include "rule.h"

#include <QString>

namespace recurring {

namespace {
// Months from the first day, keeping its day of the month or the month's last day.
QDate monthsAfter(const QDate& first, qint64 months) {
    // Counts months from year 0: 31 January 2023 plus 1 is 24277, which gives year 2023, month 2,
    // and day 31 is cut to 28. Plus 2 gives 31 March again, since the day still comes from
    // `first`.
    const qint64 total = first.year() * 12LL + (first.month() - 1) + months;
    const int year = int(total / 12), month = int(total % 12) + 1;
    const QDate start(year, month, 1);
    return QDate(year, month, qMin(first.day(), start.daysInMonth()));
}

QDate unbounded(const Rule& r, qint64 index) {
    const qint64 n = index * qMax(1, r.every);
    switch (r.unit) {
    case Unit::Day:
        return r.first.addDays(n);
    case Unit::Week:
        return r.first.addDays(7 * n);
    case Unit::Month:
        return monthsAfter(r.first, n);
    case Unit::Year:
        return monthsAfter(r.first, 12 * n);
    }
    return {};
}
} // namespace

QDate occurrence(const Rule& rule, qint64 index) {
    // With `times` 12 the valid indexes are 0 to 11.
    if (!rule.first.isValid() || index < 0 || (rule.times && index >= *rule.times))
        return {};
    const QDate d = unbounded(rule, index);
    if (!d.isValid() || d.year() > 9999 || (rule.lastDay.isValid() && d > rule.lastDay))
        return {};
    return d;
}

QList<Due> dueUntil(const Rule& rule, qint64 fromIndex, const QDate& until, int limit) {
    QList<Due> due;
    for (qint64 i = fromIndex; due.size() < limit; ++i) {
        const QDate d = occurrence(rule, i);
        if (!d.isValid() || d > until)
            break;
        due.append({i, d});
    }
    return due;
}

// Ignores `times` and `lastDay`, so the index may lie past the end, where occurrence returns an
// invalid day.
qint64 firstIndexFrom(const Rule& rule, const QDate& day) {
    if (!rule.first.isValid() || day <= rule.first)
        return 0;
    // a step count that cannot overshoot, then single steps
    const qint64 days = rule.first.daysTo(day);
    // Takes the longest a step can be, so the estimate stays low. Monthly from 31 January 2023 to
    // 15 April: 74 / 31 - 1 = 1, then the loop passes 28 February and 31 March and stops at index
    // 3, 30 April.
    const qint64 perStep = qMax(1, rule.every) * (rule.unit == Unit::Day    ? 1
                                                  : rule.unit == Unit::Week ? 7
                                                  : rule.unit == Unit::Month ? 31
                                                                             : 366);
    qint64 i = qMax<qint64>(0, days / perStep - 1);
    while (unbounded(rule, i).isValid() && unbounded(rule, i) < day)
        ++i;
    return i;
}

QString describe(const Rule& rule) {
    const int n = qMax(1, rule.every);
    const QString every = n == 1 ? QStringLiteral("每") : QStringLiteral("每 %1 ").arg(n);
    QString text;
    switch (rule.unit) {
    case Unit::Day:
        text = every + QStringLiteral("天");
        break;
    case Unit::Week:
        text = every + QStringLiteral("周");
        break;
    case Unit::Month:
        text = every + (n == 1 ? QStringLiteral("月") : QStringLiteral("个月")) +
               (rule.first.day() >= 29 ? QStringLiteral(" %1 日（短月取月末）").arg(rule.first.day())
                                       : QStringLiteral(" %1 日").arg(rule.first.day()));
        break;
    case Unit::Year:
        text = every + QStringLiteral("年 %1 月 %2 日").arg(rule.first.month()).arg(rule.first.day());
        break;
    }
    if (rule.times)
        text += QStringLiteral("，共 %1 次").arg(*rule.times);
    else if (rule.lastDay.isValid())
        text += QStringLiteral("，至 %1").arg(rule.lastDay.toString(QStringLiteral("yyyy-MM-dd")));
    return text;
}

} // namespace recurring
