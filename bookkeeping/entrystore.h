#pragma once

#include "store/sqltext.h"
#include "store/database.h"
#include "store/entrykind.h"
#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The statements of income and expense entries. Lists and searches by name read the kind's view,
// sums that need no name read its table (the same entries), changes go to its table; every value a user typed is a
// bound parameter.
namespace bookkeeping {

using store::EntryKind;

struct Entry {
    qint64 categoryId = 0; // a sub-category of the kind
    store::Money amount;
    qint64 memberId = 0;
    QString note; // stored as typed, empty text when none
    qint64 accountId = 0;
    QDate day;
};

std::optional<Entry> loadEntry(store::Database& db, EntryKind kind, qint64 id);
qint64 insertEntry(store::Database& db, EntryKind kind, const Entry& e);
// Throws when the entry no longer exists.
void updateEntry(store::Database& db, EntryKind kind, qint64 id, const Entry& e);
void deleteEntry(store::Database& db, EntryKind kind, qint64 id);

// Sub-categories (f_name, f_fenleiid) used by entries dated after today - days, most used first.
store::Statement frequentCategoriesQuery(store::Database& db, EntryKind kind, const QDate& today, int days);

// What the list pages search for: entries from `from` to `to`, both included, and, when the
// keyword is not empty, whose note, account, member and category names joined contain it literally.
using EntrySearch = store::DayRangeSearch;

// The sum of the amounts a search lists and how many entries it lists, in one reading of the
// entries. Throws store's overflow error when the sum does not fit.
struct SearchTotal {
    store::Money sum;
    qint64 count = 0;
};
SearchTotal searchTotal(store::Database& db, EntryKind kind, const EntrySearch& search);

// All columns of the view, newest first. `anyFound`, when the caller knows it from searchTotal,
// spares the list finding out by itself whether the search lists anything.
store::Statement searchQuery(store::Database& db, EntryKind kind, const EntrySearch& search,
                             std::optional<bool> anyFound = std::nullopt);

struct DayTotal {
    QDate day;
    store::Money total;
};
// The total of each day from `from` to `to` that has entries, ascending.
QList<DayTotal> dailyTotals(store::Database& db, EntryKind kind, const QDate& from, const QDate& to);

} // namespace bookkeeping
