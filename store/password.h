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

// A secret text (the database key) that is wiped when it goes. Move-only, so that there is one
// buffer to wipe.
class SecretText {
public:
    explicit SecretText(QString text) : text_(std::move(text)) { text_.detach(); }
    ~SecretText() { wipe(text_); }
    SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) {}
    SecretText& operator=(SecretText&&) = delete;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace store
