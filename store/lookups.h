#pragma once

#include <QList>
#include <QString>

namespace store {

class Database;

// One choice of a pick list: the row's id and the name shown for it.
struct NamedId {
    qint64 id = 0;
    QString name;
};

// The family members and the accounts, in the order they were created.
QList<NamedId> memberNames(Database& db);
QList<NamedId> accountNames(Database& db);

} // namespace store
