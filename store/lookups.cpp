#include "lookups.h"
#include "database.h"

namespace store {

namespace {
QList<NamedId> namedIds(Database& db, const QString& sql) {
    auto s = db.prepare(sql);
    QList<NamedId> list;
    while (s.next())
        list << NamedId{s.integer(0), s.text(1)};
    return list;
}
} // namespace

// Ordered by id: without it the engine may return the rows in the order of the name index.
QList<NamedId> memberNames(Database& db) {
    return namedIds(db, QStringLiteral("SELECT id, s_name FROM s_user ORDER BY id"));
}

QList<NamedId> accountNames(Database& db) {
    return namedIds(db, QStringLiteral("SELECT id, z_name FROM s_zhanghu ORDER BY id"));
}

} // namespace store
