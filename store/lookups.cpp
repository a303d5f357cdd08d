/*
 * Runs the SELECTs behind the pick lists and the category grids. The list functions step their
 * query to the end and return id and name pairs, while the Statement functions hand back a
 * prepared query that the caller steps. The kind only chooses the table, whose name is put into
 * the SQL as text because SQLite cannot bind a table name.
 */
#include "lookups.h"
#include "database.h"

namespace store {

namespace {
// The query must give the id as column 0 and the name as column 1; no rows give an empty list.
QList<NamedId> namedIds(Database& db, const QString& sql) {
    auto s = db.prepare(sql);
    QList<NamedId> list;
    while (s.next())
        list << NamedId{s.integer(0), s.text(1)};
    return list;
}

QString categoryTable(EntryKind kind) {
    return QLatin1String(infoOf(kind).categories);
}
} // namespace

// Ordered by id: without it the engine may return the rows in the order of the name index.
QList<NamedId> memberNames(Database& db) {
    return namedIds(db, QStringLiteral("SELECT id, s_name FROM s_user ORDER BY id"));
}

QList<NamedId> accountNames(Database& db) {
    return namedIds(db, QStringLiteral("SELECT id, z_name FROM s_zhanghu ORDER BY id"));
}

QList<NamedId> topLevelCategories(Database& db, EntryKind kind) {
    return namedIds(db,
                    QStringLiteral("SELECT id, f_name FROM %1 WHERE f_id = 0 ORDER BY id").arg(categoryTable(kind)));
}

Statement topLevelQuery(Database& db, EntryKind kind) {
    return db.prepare(
        QStringLiteral("SELECT id, f_id, f_name FROM %1 WHERE f_id = 0 ORDER BY id").arg(categoryTable(kind)));
}

Statement allSubCategoriesQuery(Database& db, EntryKind kind) {
    return db.prepare(
        QStringLiteral("SELECT id, f_id, f_name FROM %1 WHERE f_id <> 0 ORDER BY id").arg(categoryTable(kind)));
}

Statement subCategoriesQuery(Database& db, EntryKind kind, qint64 parentId) {
    auto s = db.prepare(QStringLiteral("SELECT id, f_id, f_name FROM %1 WHERE f_id = :p AND f_id > 0 ORDER BY id")
                            .arg(categoryTable(kind)));
    // With parentId 0 the f_id > 0 condition leaves no rows, so top-level categories never appear
    // as children.
    s.bind(":p", parentId);
    return s;
}

} // namespace store
