#pragma once

#include <QString>
#include <optional>

namespace store {
class Database;
class Statement;
} // namespace store

// Statements of the family members (s_user). Passwords are stored only as store::MakePasswordHash.
namespace admin::members {

// The member list without the password column: id, s_name, s_other, in the database's order.
store::Statement list(store::Database& db);
qint64 count(store::Database& db);

qint64 insert(store::Database& db, const QString& name, const QString& clearPassword, const QString& other);
// An empty or missing password keeps the stored one.
void update(store::Database& db, qint64 id, const QString& name, const QString& other,
            const std::optional<QString>& clearPassword);

// Deletes the member with their income and expense entries in one transaction, so that a failure
// leaves everything as it was. Refuses (returns false, deletes nothing) when the member is the last
// one or does not exist. Loans naming the member stay.
bool removeWithEntries(store::Database& db, qint64 id);

// A password is typed as ASCII letters and digits only.
bool isPasswordChar(QChar c);
QString passwordCharsOnly(const QString& text);
inline constexpr int PasswordMaxLength = 16;
inline constexpr int NameMaxLength = 20;
inline constexpr int NoteMaxLength = 50;

} // namespace admin::members
