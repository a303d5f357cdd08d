#pragma once

#include "store/database.h"
#include "store/entrykind.h"
#include "store/lookups.h"

#include <QList>
#include <QString>
#include <optional>

// The statements that read and change the two-level category trees (s_fl_s, s_fl_z). Table names
// come only from store::infoOf(); every name and id is a bound parameter.
namespace categories {

using store::EntryKind;

// The reads of the trees (store::topLevelCategories and the queries beside it) live in the store,
// where the entry dialogs reach them too.

int subCategoryCount(store::Database& db, EntryKind kind, qint64 parentId);

// True when any category of the kind, at either level, is named `name` (Latin letters compared
// without case), leaving out the row `exceptId`.
bool nameTaken(store::Database& db, EntryKind kind, const QString& name, std::optional<qint64> exceptId = {});

// Adds a top-level category with the name as typed. An expense top-level category gets its
// monthly budget row in the same transaction (every top-level expense category lacking one does).
qint64 addTopLevel(store::Database& db, EntryKind kind, const QString& name);
qint64 addSubCategory(store::Database& db, EntryKind kind, qint64 parentId, const QString& name);
void rename(store::Database& db, EntryKind kind, qint64 id, const QString& name);
// Hangs a sub-category under another top-level category; its entries follow it.
void moveSubCategory(store::Database& db, EntryKind kind, qint64 id, qint64 newParentId);
// Deletes a top-level category (and, for expense, its budget row). The caller makes sure it has no
// sub-categories.
void deleteTopLevel(store::Database& db, EntryKind kind, qint64 id);
// Deletes a sub-category together with every entry filed under it.
void deleteSubCategory(store::Database& db, EntryKind kind, qint64 id);

// Gives every top-level expense category without a budget row one.
void addMissingBudgetRows(store::Database& db);

} // namespace categories
