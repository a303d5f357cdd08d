#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Code signatures of downloaded files: Ed25519 (libsodium), carried in a fixed trailer appended to
// the file the maker publishes:
//
//     [payload: the file as it is installed, any length]
//     [signature: 64 bytes, Ed25519 detached signature over the payload alone]
//     [magic: 8 bytes, the ASCII text "LLUPSIG1"]
//
// The trailer is 72 bytes. A file without the magic at its end is unsigned. On installation the
// trailer is cut off, so the installed file is byte for byte the maker's build.
namespace updater::sig {

inline constexpr int PublicKeyBytes = 32;
inline constexpr int SecretKeyBytes = 64; // libsodium's form: seed followed by the public key
inline constexpr int SignatureBytes = 64;
inline constexpr char Magic[] = "LLUPSIG1";
inline constexpr int MagicBytes = 8;
inline constexpr int TrailerBytes = SignatureBytes + MagicBytes;

struct KeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

// A fresh random key pair.
KeyPair generateKeyPair();

// The 32-byte public key from its text form: 64 hex digits, or base64 (standard or URL alphabet,
// padding optional). Surrounding white space is ignored. nullopt for anything else.
std::optional<QByteArray> parsePublicKey(const QString& text);
// The secret key from the text of a secret key file (base64 of the 64 bytes).
std::optional<QByteArray> parseSecretKey(const QByteArray& fileText);

// payload + trailer, signed with secretKey (64 bytes).
QByteArray sign(const QByteArray& payload, const QByteArray& secretKey);

// The length of the payload when `file` ends in a trailer whose signature verifies against
// publicKey; nullopt when the trailer is missing or the signature does not verify.
std::optional<qsizetype> verifiedPayloadSize(const QByteArray& file, const QByteArray& publicKey);

} // namespace updater::sig
