#pragma once

#include "database.h"
#include "entrykind.h"

#include <QList>
#include <QString>

namespace store {

// One choice of a pick list: the row's id and the name shown for it.
struct NamedId {
    qint64 id = 0;
    QString name;
};

// The family members and the accounts, in the order they were created.
QList<NamedId> memberNames(Database& db);
QList<NamedId> accountNames(Database& db);

// The two-level category trees, read by the screens that file entries under them and by the
// category page. Top-level categories have f_id 0.
// Top-level categories in the database's natural order.
QList<NamedId> topLevelCategories(Database& db, EntryKind kind);
// Lists for grids: columns id, f_id and f_name, natural order.
Statement topLevelQuery(Database& db, EntryKind kind);
Statement allSubCategoriesQuery(Database& db, EntryKind kind);
Statement subCategoriesQuery(Database& db, EntryKind kind, qint64 parentId);

} // namespace store
