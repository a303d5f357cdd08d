/*
 * Hashes members' passwords with argon2id and checks typed ones against the stored text. Both
 * directions use derive, so its limits and output size must stay as they are for stored hashes to
 * keep matching. The salt travels inside the stored text, and the wipe functions clear the buffers
 * that held secrets.
 */
#include "password.h"

#include "trust/sodiuminit.h"

#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace store {

namespace {

constexpr const char* Tag = "$a2$";
constexpr int SaltBytes = crypto_pwhash_SALTBYTES; // 16
constexpr int HashBytes = 16;
constexpr auto B64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The salt must be SaltBytes long, as crypto_pwhash reads that many bytes without being told a
// length. Throws when the hash cannot be computed.
QByteArray derive(const QString& clear, const QByteArray& salt) {
    QByteArray pwd = clear.toUtf8();
    QByteArray out(HashBytes, '\0');
    const int rc =
        crypto_pwhash(reinterpret_cast<unsigned char*>(out.data()), out.size(), pwd.constData(), pwd.size(),
                      reinterpret_cast<const unsigned char*>(salt.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    // Before the rc check, so the clear bytes are wiped on failure too.
    wipe(pwd);
    if (rc != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

} // namespace

void wipe(QString& text) {
    // On a shared buffer data() would first make a copy and only that copy would be zeroed, so a
    // shared text is merely let go.
    if (!text.isEmpty() && text.isDetached())
        sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty() && bytes.isDetached())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

QString MakePasswordHash(const QString& clear) {
    trust::ensureSodium();
    QByteArray salt(SaltBytes, '\0');
    // A fresh salt for each call makes equal passwords give different stored texts.
    randombytes_buf(salt.data(), salt.size());
    return QString::fromLatin1(Tag) + QString::fromLatin1(salt.toBase64(B64)) +
           QString::fromLatin1(derive(clear, salt).toBase64(B64));
}

bool CheckPassword(const QString& typed, const QString& stored) {
    if (!isPasswordHash(stored))
        return typed == stored;
    trust::ensureSodium();
    const QString tag = QString::fromLatin1(Tag);
    // 44 is two parts of 22: 16 bytes are 128 bits, which need 22 base64 characters without
    // padding.
    if (!stored.startsWith(tag) || stored.size() != tag.size() + 44)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(stored.mid(tag.size(), 22).toLatin1(), B64);
    const auto hash = QByteArray::fromBase64Encoding(stored.mid(tag.size() + 22).toLatin1(), B64);
    if (!salt || !hash || salt.decoded.size() != SaltBytes || hash.decoded.size() != HashBytes)
        return false;
    const QByteArray mine = derive(typed, salt.decoded);
    // sodium_memcmp takes the same time wherever the bytes differ, so timing does not show how
    // much matched.
    return sodium_memcmp(mine.constData(), hash.decoded.constData(), HashBytes) == 0;
}

} // namespace store
