/*
 * Builds and checks the signature block. Signing runs from makeTrailer() through manifestText()
 * and signedMessage() to an Ed25519 signature. Checking works backwards from the last byte in
 * readTrailer(), which parses the manifest after its signature has verified; matches() then ties
 * the payload to that manifest. verifySigned() and verifyDetached() share these two steps and
 * differ in where the payload lies. A failed check gives nullopt, while bad signing arguments
 * throw.
 */
#include "signature.h"
#include "sodiuminit.h"

#include <QStringList>
#include <QtEndian>
#include <cctype>
#include <sodium.h>
#include <stdexcept>

namespace trust::sig {

namespace {

constexpr int LengthBytes = 4;
// The part of a trailer that does not depend on the manifest: 4 + 64 + 8 = 76 bytes.
constexpr int FixedTrailerBytes = LengthBytes + SignatureBytes + MagicBytes;

const unsigned char* bytes(const char* p) {
    return reinterpret_cast<const unsigned char*>(p);
}

// Decoding stops at the first bad character, because Qt's default skips such characters and a
// damaged key could then still decode. The exact size is required as well.
std::optional<QByteArray> fromBase64Exact(const QByteArray& text, int size) {
    for (const auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        const auto r = QByteArray::fromBase64Encoding(text, alphabet | QByteArray::AbortOnBase64DecodingErrors);
        if (r && r.decoded.size() == size)
            return r.decoded;
    }
    return std::nullopt;
}

// Empty text passes, so callers check the length first.
bool isHex(const QByteArray& text) {
    for (const char c : text) {
        // The cast matters: isxdigit() is undefined for the negative values a plain char can hold.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

QByteArray sha512(const char* data, qsizetype size) {
    ensureSodium();
    QByteArray out(crypto_hash_sha512_BYTES, '\0');
    crypto_hash_sha512(reinterpret_cast<unsigned char*>(out.data()), bytes(data),
                       static_cast<unsigned long long>(size));
    return out;
}

// Signer and verifier both build the message here, so the two cannot drift apart.
QByteArray signedMessage(const QByteArray& manifestText) {
    return QByteArray(Magic, MagicBytes) + manifestText;
}

QByteArray manifestText(const Manifest& m) {
    return "name=" + m.name.toUtf8() + "\nversion=" + m.version.toUtf8() + "\nsize=" + QByteArray::number(m.size) +
           "\nsha512=" + m.sha512.toHex() + "\n";
}

// Unknown keys are skipped, and so is a malformed sha512 line; if no well-formed one turns up, the
// field stays empty and the last check refuses the manifest.
std::optional<Manifest> parseManifest(const QByteArray& text) {
    Manifest m;
    bool haveSize = false;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf('=');
        // Refuses both a line without '=' (-1) and one with an empty key (0).
        if (eq <= 0)
            return std::nullopt;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "name") {
            m.name = QString::fromUtf8(value);
        } else if (key == "version") {
            m.version = QString::fromUtf8(value);
        } else if (key == "size") {
            bool ok = false;
            m.size = value.toLongLong(&ok);
            // A separate flag, because size 0 is valid for an empty payload and could not be told
            // from a missing line.
            haveSize = ok && m.size >= 0;
        } else if (key == "sha512" && value.size() == 2 * crypto_hash_sha512_BYTES && isHex(value)) {
            m.sha512 = QByteArray::fromHex(value);
        }
    }
    if (m.name.isEmpty() || !isVersion(m.version) || !haveSize || m.sha512.isEmpty())
        return std::nullopt;
    return m;
}

// The manifest of the signature block at the end of `file`, when its signature verifies; the
// payload is everything before the block.
std::optional<Verified> readTrailer(const QByteArray& file, const QByteArray& publicKey) {
    ensureSodium();
    const qsizetype size = file.size();
    // The minimum size keeps the offsets below from going negative.
    if (publicKey.size() != PublicKeyBytes || size < FixedTrailerBytes || !file.endsWith(QByteArray(Magic, MagicBytes)))
        return std::nullopt;
    // For a 1000-byte payload and a 200-byte manifest the file has 1276 bytes: the signature
    // starts at 1276 - 8 - 64 = 1204, the length at 1200 and the manifest at 1000.
    const qsizetype signatureAt = size - MagicBytes - SignatureBytes;
    const qsizetype lengthAt = signatureAt - LengthBytes;
    const quint32 length = qFromLittleEndian<quint32>(file.constData() + lengthAt);
    // The length is not yet verified, so it is bounded before use: by the fixed limit, and by the
    // bytes that really precede it.
    if (length > quint32(MaxManifestBytes) || qsizetype(length) > lengthAt)
        return std::nullopt;
    const qsizetype manifestAt = lengthAt - qsizetype(length);
    const QByteArray text = file.mid(manifestAt, length);
    const QByteArray message = signedMessage(text);
    // Verified over the stored bytes, not over a manifest rebuilt from parsed fields, so the text
    // must stay exactly as it was signed.
    if (crypto_sign_verify_detached(bytes(file.constData() + signatureAt), bytes(message.constData()),
                                    static_cast<unsigned long long>(message.size()), bytes(publicKey.constData())) != 0)
        return std::nullopt;
    const auto manifest = parseManifest(text);
    if (!manifest)
        return std::nullopt;
    // The manifest starts where the payload ends, so its offset is the payload's size.
    return Verified{*manifest, manifestAt};
}

// The cheap size comparison spares hashing a payload of the wrong length. parseManifest() accepts
// a hash of 128 hex digits and no other length, so 64 bytes can be compared.
bool matches(const Manifest& m, const char* payload, qsizetype size) {
    return m.size == size &&
           sodium_memcmp(m.sha512.constData(), sha512(payload, size).constData(), crypto_hash_sha512_BYTES) == 0;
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

// The two forms cannot be confused: hex takes 64 characters, base64 of 32 bytes takes 43 or 44.
std::optional<QByteArray> parsePublicKey(const QString& text) {
    const QByteArray t = text.trimmed().toLatin1();
    if (t.size() == 2 * PublicKeyBytes && isHex(t))
        return QByteArray::fromHex(t);
    return fromBase64Exact(t, PublicKeyBytes);
}

std::optional<QByteArray> parseSecretKey(const QByteArray& fileText) {
    return fromBase64Exact(fileText.trimmed(), SecretKeyBytes);
}

bool isVersion(const QString& version) {
    if (version.isEmpty() || version.size() > 64)
        return false;
    // split() keeps empty parts, so "8..1", ".8" and "8." are refused.
    for (const QString& part : version.split(QLatin1Char('.'))) {
        if (part.isEmpty())
            return false;
        // Compared with '0' and '9' because QChar::isDigit() would also accept digits of other
        // scripts.
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    return true;
}

bool isNewer(const QString& a, const QString& b) {
    if (!isVersion(a) || !isVersion(b))
        return false;
    const QStringList x = a.split(QLatin1Char('.'));
    const QStringList y = b.split(QLatin1Char('.'));
    // The shorter version is filled up with "0" parts, so "8" against "8.0" finds no difference
    // and ends in false.
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        // compared as digit strings without leading zeros, so that no number is too long
        auto part = [](const QStringList& l, qsizetype i) {
            QString p = l.value(i, QStringLiteral("0"));
            while (p.size() > 1 && p.startsWith(QLatin1Char('0')))
                p.remove(0, 1);
            return p;
        };
        const QString p = part(x, i);
        const QString q = part(y, i);
        // Without leading zeros the longer number is the larger: for "8.10" and "8.9" the second
        // parts are "10" and "9", and 2 digits beat 1. At equal length, text order is number
        // order.
        if (p.size() != q.size())
            return p.size() > q.size();
        if (p != q)
            return p > q;
    }
    return false;
}

QByteArray makeTrailer(const QByteArray& payload, const QString& name, const QString& version,
                       const QByteArray& secretKey) {
    ensureSodium();
    // libsodium reads 64 bytes through a bare pointer, so the size must be checked before signing.
    if (secretKey.size() != SecretKeyBytes)
        throw std::invalid_argument("secret key must be 64 bytes");
    // A line break in the name would split its manifest line and could bring in a further key.
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || !isVersion(version))
        throw std::invalid_argument("a signed file needs a name and a version of dotted numbers");
    const QByteArray text = manifestText({name, version, payload.size(), sha512(payload.constData(), payload.size())});
    // The same limit as in readTrailer(), which would refuse a longer manifest.
    if (text.size() > MaxManifestBytes)
        throw std::invalid_argument("name too long");
    const QByteArray message = signedMessage(text);
    QByteArray signature(SignatureBytes, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytes(message.constData()),
                         static_cast<unsigned long long>(message.size()), bytes(secretKey.constData()));
    char length[LengthBytes];
    qToLittleEndian<quint32>(quint32(text.size()), length);
    return text + QByteArray(length, LengthBytes) + signature + QByteArray(Magic, MagicBytes);
}

QByteArray sign(const QByteArray& payload, const QString& name, const QString& version, const QByteArray& secretKey) {
    return payload + makeTrailer(payload, name, version, secretKey);
}

// Name and version are not compared here; they are handed back in the manifest for the caller to
// check.
std::optional<Verified> verifySigned(const QByteArray& file, const QByteArray& publicKey) {
    const auto v = readTrailer(file, publicKey);
    if (!v || !matches(v->manifest, file.constData(), v->payloadSize))
        return std::nullopt;
    return v;
}

std::optional<Manifest> verifyDetached(const QByteArray& payload, const QByteArray& trailer,
                                       const QByteArray& publicKey) {
    const auto v = readTrailer(trailer, publicKey);
    // The trailer must stand alone: any bytes before its manifest make payloadSize nonzero and are
    // refused.
    if (!v || v->payloadSize != 0 || !matches(v->manifest, payload.constData(), payload.size()))
        return std::nullopt;
    return v->manifest;
}

} // namespace trust::sig
