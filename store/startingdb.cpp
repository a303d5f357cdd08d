/*
 * Builds a new database in two committed steps, first the schema, then the seed rows with the
 * first member. The seed step relies on createSchema having registered the resources. Since the
 * schema is committed by then, a later failure is undone by deleting the file.
 */
#include "startingdb.h"
#include "database.h"
#include "password.h"

#include <QFile>

// Resources of a static library must be registered from the global namespace.
static void initStoreResources() { Q_INIT_RESOURCE(store); }

namespace store {

namespace {
QString resourceText(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("missing resource %1").arg(name));
    return QString::fromUtf8(f.readAll());
}
} // namespace

void createSchema(Database& db) {
    initStoreResources();
    Transaction tx(db);
    db.execScript(resourceText(QStringLiteral(":/store/schema.sql")));
    tx.commit();
}

void createStartingDatabase(const QString& path, const QString& key) {
    // Outside the try, so a failed create never reaches the removal of a file that was already
    // there.
    auto db = Database::create(path, key);
    try {
        createSchema(*db);
        Transaction tx(*db);
        db->execScript(resourceText(QStringLiteral(":/store/seed.sql")));
        db->prepare(QStringLiteral("INSERT INTO s_user (s_name, s_pwd, s_other) VALUES (:name, :pwd, '')"))
            .bind(":name", QString::fromUtf8(StartingMemberName))
            .bind(":pwd", MakePasswordHash(QString::fromUtf8(StartingMemberPassword)))
            .exec();
        tx.commit();
    } catch (...) {
        // Closes the file first; Windows refuses to delete an open one.
        db.reset();
        QFile::remove(path);
        throw;
    }
}

} // namespace store
