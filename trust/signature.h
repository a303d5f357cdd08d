#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Code signatures of the maker's files (the program, the tools module): Ed25519 (libsodium) over a
// small manifest that names the file, its version and the SHA-512 of its contents. The signature
// block ("trailer") is either appended to the file as published on the update server, or kept on
// its own beside the installed file as NAME.sig:
//
//     [payload: the file as it is installed, any length]        (absent in a NAME.sig)
//     [manifest: UTF-8 lines "name=…", "version=…", "size=…", "sha512=…"]
//     [manifest length: 4 bytes, little-endian]
//     [signature: 64 bytes, Ed25519 over the magic followed by the manifest]
//     [magic: 8 bytes, the ASCII text "LLUPSIG2"]
//
// Signing the name and the version along with the contents keeps an older signed build, or one
// signed file in place of another, from passing as the file asked for.
namespace trust::sig {

inline constexpr int PublicKeyBytes = 32;
inline constexpr int SecretKeyBytes = 64; // libsodium's form: seed followed by the public key
inline constexpr int SignatureBytes = 64;
inline constexpr char Magic[] = "LLUPSIG2";
inline constexpr int MagicBytes = 8;
inline constexpr int MaxManifestBytes = 1024;

struct KeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

// What the maker signed about one file.
struct Manifest {
    QString name;    // the file's name as published ("栎栎理财软件.exe", "other.dll")
    QString version; // dotted whole numbers: "8", "8.1", "9.0.2"
    qint64 size = 0;
    QByteArray sha512; // 64 bytes
};

// A fresh random key pair.
KeyPair generateKeyPair();

// The 32-byte public key from its text form: 64 hex digits, or base64 (standard or URL alphabet,
// padding optional). Surrounding white space is ignored. nullopt for anything else.
std::optional<QByteArray> parsePublicKey(const QString& text);
// The secret key from the text of a secret key file (base64 of the 64 bytes).
std::optional<QByteArray> parseSecretKey(const QByteArray& fileText);

// A version is one or more whole numbers joined by dots.
bool isVersion(const QString& version);
// True when a is a later version than b, comparing number by number ("8.10" after "8.9", "9"
// after "8.9", "8.0" the same as "8"). False when either is no version.
bool isNewer(const QString& a, const QString& b);

// The signature block for payload under the given name and version. Throws std::invalid_argument
// for a secret key of the wrong size, an empty name or a version that is no version.
QByteArray makeTrailer(const QByteArray& payload, const QString& name, const QString& version,
                       const QByteArray& secretKey);
// payload + makeTrailer(payload, ...): the file as published.
QByteArray sign(const QByteArray& payload, const QString& name, const QString& version, const QByteArray& secretKey);

struct Verified {
    Manifest manifest;
    qsizetype payloadSize = 0;
};

// A published file (payload + trailer) whose signature verifies against publicKey and whose
// payload matches the manifest; nullopt otherwise (unsigned, altered, another key, damaged).
std::optional<Verified> verifySigned(const QByteArray& file, const QByteArray& publicKey);
// The same for an installed file and its NAME.sig.
std::optional<Manifest> verifyDetached(const QByteArray& payload, const QByteArray& trailer,
                                       const QByteArray& publicKey);

} // namespace trust::sig
