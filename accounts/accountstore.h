#pragma once

#include "store/database.h"
#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Statements of the money accounts: the list, the three columns a user writes, the account
// choices of other dialogs and the six-month chart of one account.
namespace accounts {

// What a user types for an account; every other column belongs to the balance recomputation.
struct AccountFields {
    QString name;
    store::Money opening;
    QString note;
};

// Column sums under the account grid.
struct AccountTotals {
    store::Money opening, income, expense, loans, repayments, transfers, balance;
};

// One month of the chart: empty sums stay empty (a month with income only has no expense and
// therefore no difference either).
struct MonthFigures {
    QString month; // "yyyy-MM"
    std::optional<store::Money> income, expense, difference;
};

// The six calendar months ending with today's: from the first day of the month five months back
// to today itself.
struct ChartWindow {
    QDate first, last;
};
ChartWindow chartWindow(const QDate& today);

// Every account, newest first, with all its columns.
store::Statement accountList(store::Database& db);
AccountTotals accountTotals(store::Database& db);

qint64 insertAccount(store::Database& db, const AccountFields& fields);
// Throws DbError when the account no longer exists, so that a lost save is never reported as done.
void updateAccount(store::Database& db, qint64 id, const AccountFields& fields);
// Deletes the account row only: entries, loans, repayments and transfers keep its id.
void deleteAccount(store::Database& db, qint64 id);

// Refills the chart's work table with one row per account, month and kind of money over the
// window that ends on `today`.
void rebuildChartTable(store::Database& db, const QDate& today);
// The months of one account from the work table, in ascending order.
QList<MonthFigures> monthlyFigures(store::Database& db, qint64 accountId);

} // namespace accounts
