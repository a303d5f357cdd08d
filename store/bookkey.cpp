#include "bookkey.h"
#include "appsettings.h"
#include "database.h"
#include "dberror.h"
#include "settings.h"

#include "trust/safefile.h"
#include "trust/sodiuminit.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <sodium.h>
#include <stdexcept>

namespace store::bookkey {

namespace {

constexpr int SaltBytes = 16; // SQLCipher's salt at the start of the file
constexpr int KeyBytes = 32;
constexpr const char* Tag = "argon2id13";

bool inRange(const Limits& l) {
    return l.ops >= 1 && l.ops <= 20 && l.memKiB >= 8 && l.memKiB <= 2u * 1024 * 1024;
}

QString derive(const QString& password, const QByteArray& salt, const Limits& limits, bool withSalt) {
    trust::ensureSodium();
    if (!inRange(limits))
        throw DbError(QStringLiteral("数据密码的参数不正确。"));
    QByteArray pwd = password.toUtf8();
    QByteArray key(KeyBytes, '\0');
    const int rc = crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), key.size(), pwd.constData(), pwd.size(),
                                 reinterpret_cast<const unsigned char*>(salt.constData()), limits.ops,
                                 size_t(limits.memKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13);
    wipe(pwd);
    if (rc != 0) {
        wipe(key);
        throw DbError(QStringLiteral("内存不足，无法由数据密码算出数据库的密钥。"));
    }
    QByteArray hex = key.toHex();
    wipe(key);
    if (withSalt)
        hex += salt.toHex();
    QString digits = QString::fromLatin1(hex);
    wipe(hex);
    QString text;
    text.reserve(digits.size() + 3);
    text.append(QLatin1String("x'")).append(digits).append(QLatin1Char('\''));
    wipe(digits);
    return text;
}

} // namespace

Limits shippedLimits() {
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE / 1024};
}

QString limitsPath(const QString& file) {
    return file + QStringLiteral(".kdf");
}

std::optional<Limits> readLimits(const QString& file) {
    QFile f;
    if (!trust::files::openRegular(f, limitsPath(file)).isEmpty())
        return std::nullopt;
    const QString text = QString::fromLatin1(f.read(200)).trimmed();
    static const QRegularExpression form(QStringLiteral("^%1 t=(\\d{1,3}) m=(\\d{1,8})$").arg(QLatin1String(Tag)));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const Limits l{m.captured(1).toULongLong(), m.captured(2).toULongLong()};
    return inRange(l) ? std::optional(l) : std::nullopt;
}

QString writeLimits(const QString& file, const Limits& limits) {
    const QByteArray text =
        QStringLiteral("%1 t=%2 m=%3\n").arg(QLatin1String(Tag)).arg(limits.ops).arg(limits.memKiB).toLatin1();
    return trust::files::replaceWith(limitsPath(file), text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

namespace {
QByteArray saltOf(const QString& file) {
    QFile f;
    if (const QString problem = trust::files::openRegular(f, file); !problem.isEmpty())
        throw DbError(problem);
    const QByteArray salt = f.read(SaltBytes);
    if (salt.size() != SaltBytes)
        throw DbError(QStringLiteral("%1 不是本软件的数据库文件。").arg(file));
    return salt;
}
} // namespace

SecretText keyFor(const QString& file, const QString& password, const Limits& limits) {
    return SecretText(derive(password, saltOf(file), limits, false));
}

SecretText newKey(const QString& password, const Limits& limits) {
    trust::ensureSodium();
    QByteArray salt(SaltBytes, '\0');
    randombytes_buf(salt.data(), salt.size());
    return SecretText(derive(password, salt, limits, true));
}

namespace {
bool isWrongKey(const DbError& e) {
    // "file is encrypted or is not a database"; newer engines say "file is not a database"
    return e.message().contains(QLatin1String("not a database"));
}
} // namespace

std::unique_ptr<Database> openWithPassword(const QString& path, const QString& password) {
    const SecretText key = keyFor(path, password, readLimits(path).value_or(shippedLimits()));
    try {
        return Database::open(path, key.text());
    } catch (const DbError& e) {
        if (isWrongKey(e))
            throw WrongPassword();
        throw;
    }
}

std::unique_ptr<Database> openWithTextKey(const QString& path, const Settings& s) {
    if (appsettings::bookProtected(s) && !appsettings::hasDatabasePassword(s))
        return nullptr;
    const SecretText key = appsettings::databasePassword(s);
    try {
        return Database::open(path, key.text());
    } catch (const DbError& e) {
        if (isWrongKey(e) && readLimits(path))
            return nullptr;
        throw;
    }
}

void recordProtected(Settings& s) {
    if (!appsettings::bookProtected(s))
        appsettings::setBookProtected(s, true);
    if (appsettings::hasDatabasePassword(s))
        appsettings::removeDatabasePassword(s);
}

SecretText withSaltOf(const QString& key, const QString& file) {
    if (!isDerived(key) || key.size() != 3 + 2 * KeyBytes)
        return SecretText(QString(key));
    QString text = key.left(2 + 2 * KeyBytes);
    text.append(QString::fromLatin1(saltOf(file).toHex())).append(QLatin1Char('\''));
    return SecretText(std::move(text));
}

SecretText randomTextKey() {
    trust::ensureSodium();
    QByteArray random(24, '\0');
    randombytes_buf(random.data(), size_t(random.size()));
    QByteArray encoded = random.toBase64(QByteArray::Base64UrlEncoding);
    wipe(random);
    SecretText key(QString::fromLatin1(encoded));
    wipe(encoded);
    return key;
}

SecretText readPasswordFromStdin() {
    QByteArray line;
    line.reserve(256); // grows in place, leaving no copies behind for typical lengths
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
        line.append(char(c));
    if (line.endsWith('\r'))
        line.chop(1);
    SecretText text(QString::fromUtf8(line));
    wipe(line);
    return text;
}

bool isDerived(const QString& key) {
    return key.startsWith(QLatin1String("x'")) && key.endsWith(QLatin1Char('\'')) &&
           (key.size() == 3 + 2 * KeyBytes || key.size() == 3 + 2 * (KeyBytes + SaltBytes));
}

int strength(const QString& password) {
    if (password.size() < MinimumLength)
        return 0;
    int kinds = 0;
    bool lower = false, upper = false, digit = false, other = false;
    for (const QChar c : password) {
        if (c.isLower())
            lower = true;
        else if (c.isUpper())
            upper = true;
        else if (c.isDigit())
            digit = true;
        else
            other = true; // punctuation, spaces, Chinese characters
    }
    kinds = int(lower) + int(upper) + int(digit) + int(other);
    if (password.size() >= 14 && kinds >= 2)
        return 3;
    if (password.size() >= 10 && kinds >= 3)
        return 3;
    return kinds >= 2 ? 2 : 1;
}

} // namespace store::bookkey
