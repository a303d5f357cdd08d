/*
 * Runs the SQL for the family member table s_user on a database the caller passes in, keeping no
 * state between calls. Values are bound to placeholders, and a clear password is hashed just
 * before it is bound. Deleting is the one operation that spans several statements, so it alone
 * runs in a transaction.
 */
#include "members.h"

#include "store/database.h"
#include "store/password.h"

namespace admin::members {

store::Statement list(store::Database& db) {
    return db.prepare(QStringLiteral("SELECT id, s_name, s_other FROM s_user"));
}

qint64 count(store::Database& db) {
    return db.scalarInt(QStringLiteral("SELECT count(*) FROM s_user"));
}

qint64 insert(store::Database& db, const QString& name, const QString& clearPassword, const QString& other) {
    db.prepare(QStringLiteral("INSERT INTO s_user (s_name, s_pwd, s_other) VALUES (:n, :p, :o)"))
        .bind(":n", name)
        .bind(":p", store::MakePasswordHash(clearPassword))
        .bind(":o", other)
        .exec();
    return db.lastInsertId();
}

// A missing password and an empty one both take the second statement, which leaves s_pwd out
// altogether.
void update(store::Database& db, qint64 id, const QString& name, const QString& other,
            const std::optional<QString>& clearPassword) {
    if (clearPassword && !clearPassword->isEmpty()) {
        db.prepare(QStringLiteral("UPDATE s_user SET s_name = :n, s_other = :o, s_pwd = :p WHERE id = :id"))
            .bind(":n", name)
            .bind(":o", other)
            .bind(":p", store::MakePasswordHash(*clearPassword))
            .bind(":id", id)
            .exec();
    } else {
        db.prepare(QStringLiteral("UPDATE s_user SET s_name = :n, s_other = :o WHERE id = :id"))
            .bind(":n", name)
            .bind(":o", other)
            .bind(":id", id)
            .exec();
    }
    // Serves both branches. SQLite counts a matched row even when its values stay the same, so
    // zero means that the id is gone.
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("该家庭成员已不存在，无法保存修改。"));
}

bool removeWithEntries(store::Database& db, qint64 id) {
    // Opened before the checks, so that the existence test, the count and the deletes belong
    // together.
    store::Transaction tx(db);
    const bool exists = db.prepare(QStringLiteral("SELECT 1 FROM s_user WHERE id = :id")).bind(":id", id).next();
    if (!exists || count(db) <= 1)
        return false;
    for (const char* sql : {"DELETE FROM s_shouru WHERE s_userid = :id", "DELETE FROM s_zhichu WHERE s_userid = :id",
                            "DELETE FROM s_user WHERE id = :id"})
        db.prepare(QString::fromLatin1(sql)).bind(":id", id).exec();
    tx.commit();
    return true;
}

// Compares code units, because QChar::isDigit would also accept digits such as the full-width １.
bool isPasswordChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Keeps the order of what remains: "a-1 b" becomes "a1b".
QString passwordCharsOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isPasswordChar(c))
            out.append(c);
    return out;
}

} // namespace admin::members
