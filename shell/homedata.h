#pragma once

#include "store/entrykind.h"
#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace store {
class Database;
}

// The statements of the home page and the main window's counting query. Each list, sum and chart
// is one statement; income and expense differ only in their table.
namespace shell::home {

using store::EntryKind;

// Sum of one kind's entries dated in the month of `day`; 0 when there are none.
store::Money monthSum(store::Database& db, EntryKind kind, const QDate& day);

// The four figures of the totals panel. NULL sums (no rows) stay empty.
struct Totals {
    std::optional<store::Money> income, expense, borrowed, lent;
};
// Period 0, "全部": the recomputed account totals (full amounts borrowed and lent).
Totals totalsAllTime(store::Database& db);
// Period 1, "本年": this year's entries, and what remains of this year's loans.
Totals totalsOfYear(store::Database& db, int year);

// Sum of every account's balance; empty without accounts.
std::optional<store::Money> totalBalance(store::Database& db);

struct ChartPoint {
    QString label;
    store::Money value;
};

// Kind 0: every account's balance.
QList<ChartPoint> accountBalances(store::Database& db);
// Kinds 1 and 2: one kind's sums per month of the year, labelled "mm月", by month.
QList<ChartPoint> monthlySums(store::Database& db, EntryKind kind, int year);
// Kinds 3 and 4: the eight sub-categories with the largest sums of the year, largest first.
QList<ChartPoint> topCategories(store::Database& db, EntryKind kind, int year);
// Kind 6: this year's spending per day, by day (labels yyyy-MM-dd).
QList<ChartPoint> dailyExpense(store::Database& db, int year);

// Kind 5: income and expense of every member over all dates, gathered in the work table s_renls.
struct MemberSums {
    QString name;
    std::optional<store::Money> income, expense;
};
QList<MemberSums> memberSums(store::Database& db);

// The main window's counting query: entries of both kinds.
qint64 usageCount(store::Database& db);

} // namespace shell::home
