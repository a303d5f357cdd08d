#pragma once

#include <QDate>
#include <QList>
#include <optional>

namespace recurring {

enum class Unit { Day = 0, Week = 1, Month = 2, Year = 3 };

// When a template falls due: every `every` units from `first`. Monthly and yearly rules keep the
// first day's day of the month, and fall on the month's last day where the month is shorter
// (the 31st gives 30 April, 29 February gives the 28th in common years). Occurrences are counted
// from 0 (the first day itself). An end day or a number of times ends the rule; both may be absent.
struct Rule {
    Unit unit = Unit::Month;
    int every = 1;
    QDate first;
    QDate lastDay;            // invalid: no end day
    std::optional<int> times; // no value: no limit on the number
};

// The day of occurrence `index`; invalid once the rule has ended (past its end day or count).
QDate occurrence(const Rule& rule, qint64 index);

// The occurrences from `fromIndex` on that fall on or before `until`, oldest first, at most `limit`.
struct Due {
    qint64 index = 0;
    QDate day;
};
QList<Due> dueUntil(const Rule& rule, qint64 fromIndex, const QDate& until, int limit = 1000);

// The index of the first occurrence on or after `day` (the occurrences before it count as done).
qint64 firstIndexFrom(const Rule& rule, const QDate& day);

// "每月 15 日", "每 2 周", ...: the rule in words for the list.
QString describe(const Rule& rule);

} // namespace recurring
