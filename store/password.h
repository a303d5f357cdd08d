#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Stored form of a member's password: "$a2$" + base64url(16-byte salt) + base64url(16-byte
// argon2id hash at libsodium's interactive limits), 48 characters. Begins with $, which a typed
// password cannot contain.
QString MakePasswordHash(const QString& clear);

// A stored text that begins with $ is checked as a hash; any other is a clear password left by an
// older file, compared exactly (an empty stored text matches only an empty password).
bool CheckPassword(const QString& typed, const QString& stored);

inline bool isPasswordHash(const QString& stored) { return stored.startsWith(QLatin1Char('$')); }

// Overwrites a buffer that held a clear password or the database key (sodium_memzero) and empties
// it. Qt's implicit sharing means other copies of the text may still exist; callers wipe theirs.
void wipe(QString& text);
void wipe(QByteArray& bytes);

} // namespace store
