#pragma once

#include "dberror.h"
#include "password.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

// The book password (数据密码): the key of a protected book is derived from a password the family
// chose, with argon2id, instead of being read from sys_set.ini. The salt is the 16 bytes SQLCipher
// keeps in the clear at the start of the file, so the book and every byte copy of it (a backup)
// carry their own; the cost limits are written beside the file (`<file>.kdf`), a backup's beside
// the backup.
namespace store {
class Database;
class Settings;
} // namespace store

namespace store::bookkey {

struct Limits {
    quint64 ops = 0;    // passes
    quint64 memKiB = 0; // memory per derivation
    bool operator==(const Limits&) const = default;
};

// What a book is protected with: libsodium's moderate limits (3 passes over 256 MiB, about a
// second here), slow enough to make guessing expensive.
Limits shippedLimits();

// "<file>.kdf"
QString limitsPath(const QString& file);
// The limits written beside `file`; nullopt when there is no such file or it is not one of ours
// (limits out of range are refused, so a planted file cannot make a start take all memory).
std::optional<Limits> readLimits(const QString& file);
// Empty on success, else why not. Written without following links, owner-only.
QString writeLimits(const QString& file, const Limits& limits);

// The key for Database::open: "x'<64 hex>'", derived from the password with the salt at the start
// of `file`. Throws DbError when the file cannot be read.
SecretText keyFor(const QString& file, const QString& password, const Limits& limits);
// A key with a new random salt, for Database::rekey: "x'<64 hex key><32 hex salt>'". The engine
// writes the salt into the file, and keyFor() finds it there.
SecretText newKey(const QString& password, const Limits& limits);

// A raw key with the salt of `file` added, so that a copy re-keyed with it takes that salt (and
// opens with the password as the file does); a text key as it is.
SecretText withSaltOf(const QString& key, const QString& file);

// A text key for sys_set.ini that nobody chose: 32 random characters.
SecretText randomTextKey();

// A raw key of ours, not a text key from sys_set.ini.
bool isDerived(const QString& key);

// The password does not open the book.
class WrongPassword : public DbError {
public:
    WrongPassword() : DbError(QStringLiteral("数据密码错误，请重新输入。")) {}
};

// Opens the book at `path` with the key derived from `password` and the limits beside it (the
// shipped ones when that file is gone). Throws WrongPassword when the password does not open it.
std::unique_ptr<Database> openWithPassword(const QString& path, const QString& password);

// Opens the book with the text key of sys_set.ini when that is how it is keyed. nullptr when it
// needs its book password: sys_set.ini says it is protected, or the text key fails beside a
// `.kdf` file (a protection cut off before sys_set.ini was written).
std::unique_ptr<Database> openWithTextKey(const QString& path, const Settings& s);

// After the book opened with its password: sys_set.ini says it is protected and holds no key.
void recordProtected(Settings& s);

// The book password from the first line of standard input (its line end taken off), for the
// command-line tools' --password-stdin; the buffers it passed through are wiped.
SecretText readPasswordFromStdin();

// How hard the password is to guess, for the hint beside the field: 0 too short (fewer than 8
// characters), 1 weak, 2 fair, 3 strong.
int strength(const QString& password);
inline constexpr int MinimumLength = 8;

} // namespace store::bookkey
