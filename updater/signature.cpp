/*
 * Makes and checks signed files laid out as payload, signature and magic, and reads keys from
 * text. sign() appends the trailer that verifiedPayloadSize() later measures back from the end of
 * the file. The key parsers return nullopt for bad text, while sign() throws on a key of the wrong
 * size.
 */
#include "signature.h"

#include <cctype>
#include <sodium.h>
#include <stdexcept>

namespace updater::sig {

namespace {

void ensureSodium() {
    // The static runs sodium_init once, even with several threads. It returns 1 when the library
    // was initialised already, hence >= 0. A failure is remembered, so later calls throw too.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

const unsigned char* bytes(const QByteArray& a) {
    return reinterpret_cast<const unsigned char*>(a.constData());
}

std::optional<QByteArray> fromBase64Exact(const QByteArray& text, int size) {
    for (const auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        // Without the abort flag Qt skips invalid characters, and damaged text could still decode
        // to the right size.
        const auto r = QByteArray::fromBase64Encoding(text, alphabet | QByteArray::AbortOnBase64DecodingErrors);
        if (r && r.decoded.size() == size)
            return r.decoded;
    }
    return std::nullopt;
}

bool isHex(const QByteArray& text) {
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

KeyPair generateKeyPair() {
    ensureSodium();
    KeyPair k;
    k.publicKey.resize(PublicKeyBytes);
    k.secretKey.resize(SecretKeyBytes);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(k.publicKey.data()),
                        reinterpret_cast<unsigned char*>(k.secretKey.data()));
    return k;
}

std::optional<QByteArray> parsePublicKey(const QString& text) {
    const QByteArray t = text.trimmed().toLatin1();
    // 64 hex digits are also valid base64, but for 48 bytes, so the two forms cannot be confused.
    if (t.size() == 2 * PublicKeyBytes && isHex(t))
        return QByteArray::fromHex(t);
    return fromBase64Exact(t, PublicKeyBytes);
}

std::optional<QByteArray> parseSecretKey(const QByteArray& fileText) {
    return fromBase64Exact(fileText.trimmed(), SecretKeyBytes);
}

QByteArray sign(const QByteArray& payload, const QByteArray& secretKey) {
    ensureSodium();
    // libsodium gets a bare pointer and reads 64 bytes from it, so a shorter key would be read
    // past its end.
    if (secretKey.size() != SecretKeyBytes)
        throw std::invalid_argument("secret key must be 64 bytes");
    QByteArray signature(SignatureBytes, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytes(payload),
                         static_cast<unsigned long long>(payload.size()), bytes(secretKey));
    return payload + signature + QByteArray(Magic, MagicBytes);
}

std::optional<qsizetype> verifiedPayloadSize(const QByteArray& file, const QByteArray& publicKey) {
    ensureSodium();
    if (publicKey.size() != PublicKeyBytes || file.size() < TrailerBytes)
        return std::nullopt;
    if (!file.endsWith(QByteArray(Magic, MagicBytes)))
        return std::nullopt;
    // The size check above keeps this from going negative. In a file of 1000 bytes the payload is
    // 928 bytes, the signature starts at offset 928 and the magic at 992.
    const qsizetype payloadSize = file.size() - TrailerBytes;
    const unsigned char* signature = bytes(file) + payloadSize;
    if (crypto_sign_verify_detached(signature, bytes(file), static_cast<unsigned long long>(payloadSize),
                                    bytes(publicKey)) != 0)
        return std::nullopt;
    return payloadSize;
}

} // namespace updater::sig
