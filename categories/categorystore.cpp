/*
 * Builds and runs the SQL behind the two-level category trees. Both levels of a kind share one
 * table: a row with f_id 0 is top-level, and otherwise f_id holds the id of its parent. The table
 * name is looked up from the kind and put into the statement text, while ids and names are bound.
 * Adding a top-level category and both deletes may touch a second table, so they group their
 * statements in a transaction and commit last.
 */
#include "categorystore.h"

namespace categories {

namespace {
QString table(EntryKind kind) {
    return QLatin1String(store::infoOf(kind).categories);
}

// Throws when an update or delete found no row: a change reported as done must have happened.
void requireChanged(store::Database& db) {
    // Must run directly after the statement it checks, since another change in between would
    // replace the count.
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("该分类已不存在，可能已被删除。"));
}
} // namespace

int subCategoryCount(store::Database& db, EntryKind kind, qint64 parentId) {
    // The f_id > 0 test matters for a parentId of 0, which would otherwise count the top-level
    // rows.
    auto s = db.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE f_id = :p AND f_id > 0").arg(table(kind)));
    s.bind(":p", parentId);
    return s.next() ? int(s.integer(0)) : 0;
}

bool nameTaken(store::Database& db, EntryKind kind, const QString& name, std::optional<qint64> exceptId) {
    auto s = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE f_name = :n AND id <> :x LIMIT 1").arg(table(kind)));
    // A rename passes the category's own id, so keeping its name is no duplicate; without one, -1
    // stands for no row.
    s.bind(":n", name).bind(":x", exceptId.value_or(-1));
    return s.next();
}

qint64 addTopLevel(store::Database& db, EntryKind kind, const QString& name) {
    store::Transaction tx(db);
    db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (0, :n)").arg(table(kind))).bind(":n", name).exec();
    // Read before the budget insert below, which would replace the last insert id with that of a
    // s_yushuan row.
    const qint64 id = db.lastInsertId();
    if (kind == EntryKind::Expense)
        addMissingBudgetRows(db);
    tx.commit();
    return id;
}

qint64 addSubCategory(store::Database& db, EntryKind kind, qint64 parentId, const QString& name) {
    db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (:p, :n)").arg(table(kind)))
        .bind(":p", parentId)
        .bind(":n", name)
        .exec();
    return db.lastInsertId();
}

void rename(store::Database& db, EntryKind kind, qint64 id, const QString& name) {
    db.prepare(QStringLiteral("UPDATE %1 SET f_name = :n WHERE id = :id").arg(table(kind)))
        .bind(":n", name)
        .bind(":id", id)
        .exec();
    requireChanged(db);
}

void moveSubCategory(store::Database& db, EntryKind kind, qint64 id, qint64 newParentId) {
    db.prepare(QStringLiteral("UPDATE %1 SET f_id = :p WHERE id = :id").arg(table(kind)))
        .bind(":p", newParentId)
        .bind(":id", id)
        .exec();
    requireChanged(db);
}

void deleteTopLevel(store::Database& db, EntryKind kind, qint64 id) {
    store::Transaction tx(db);
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table(kind))).bind(":id", id).exec();
    if (kind == EntryKind::Expense)
        db.prepare(QStringLiteral("DELETE FROM s_yushuan WHERE f_id = :id")).bind(":id", id).exec();
    tx.commit();
}

void deleteSubCategory(store::Database& db, EntryKind kind, qint64 id) {
    store::Transaction tx(db);
    // Entries point at their sub-category through f_fenleiid, so they go first and never refer to
    // a deleted row.
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE f_fenleiid = :id").arg(QLatin1String(store::infoOf(kind).entries)))
        .bind(":id", id)
        .exec();
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table(kind))).bind(":id", id).exec();
    tx.commit();
}

void addMissingBudgetRows(store::Database& db) {
    // Categories that already have a budget row are left out, so running it again adds nothing.
    db.execScript(QStringLiteral("INSERT INTO s_yushuan (f_id) SELECT id FROM s_fl_z WHERE f_id = 0 "
                                 "AND id NOT IN (SELECT f_id FROM s_yushuan)"));
}

} // namespace categories
