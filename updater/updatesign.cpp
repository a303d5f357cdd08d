// update-sign: the maker's signing tool for files published to the update server.
//
//   update-sign keygen NAME                  NAME.key (secret key, owner-only) and NAME.pub
//   update-sign sign NAME.key INPUT OUTPUT   OUTPUT = INPUT with its signature trailer
//   update-sign verify PUBLIC-KEY SIGNED     PUBLIC-KEY: a .pub file or the key's text
//
// The secret key stays with the maker; only the public key goes into sys_set.ini or the
// updater's default.
#include "signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

using namespace updater;

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

void say(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
}

int usage() {
    return fail(QStringLiteral("用法：\n"
                               "  update-sign keygen 名称\n"
                               "      生成 名称.key（私钥，只有本人可读）和 名称.pub（公钥）\n"
                               "  update-sign sign 私钥文件 输入文件 输出文件\n"
                               "      把输入文件加上签名尾部写到输出文件\n"
                               "  update-sign verify 公钥 已签名文件\n"
                               "      检查签名；公钥为 .pub 文件或其内容（base64 或十六进制）"));
}

std::optional<QByteArray> readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool writeNew(const QString& path, const QByteArray& data, QFileDevice::Permissions perms) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, perms) && f.write(data) == data.size() && f.flush();
}

int keygen(const QString& name) {
    const sig::KeyPair k = sig::generateKeyPair();
    const QString secretPath = name + QStringLiteral(".key");
    const QString publicPath = name + QStringLiteral(".pub");
    if (QFile::exists(secretPath) || QFile::exists(publicPath))
        return fail(QStringLiteral("文件已存在，不覆盖：%1 或 %2").arg(secretPath, publicPath));
    if (!writeNew(secretPath, k.secretKey.toBase64() + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("无法写入 %1").arg(secretPath));
    const QByteArray pub = k.publicKey.toBase64();
    if (!writeNew(publicPath, pub + '\n',
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther))
        return fail(QStringLiteral("无法写入 %1").arg(publicPath));
    say(QStringLiteral("私钥：%1（请妥善保管，不要放进代码仓库）").arg(secretPath));
    say(QStringLiteral("公钥：%1").arg(QString::fromLatin1(pub)));
    return 0;
}

int signFile(const QString& keyPath, const QString& input, const QString& output) {
    const auto keyText = readAll(keyPath);
    const auto secret = keyText ? sig::parseSecretKey(*keyText) : std::nullopt;
    if (!secret)
        return fail(QStringLiteral("无法读取私钥：%1").arg(keyPath));
    const auto payload = readAll(input);
    if (!payload)
        return fail(QStringLiteral("无法读取：%1").arg(input));
    if (payload->endsWith(QByteArray(sig::Magic, sig::MagicBytes)))
        return fail(QStringLiteral("文件已经带有签名：%1").arg(input));
    QFile out(output);
    const QByteArray signedFile = sig::sign(*payload, *secret);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(signedFile) != signedFile.size() ||
        !out.flush())
        return fail(QStringLiteral("无法写入：%1").arg(output));
    say(QStringLiteral("已签名：%1（%2 字节）").arg(output).arg(signedFile.size()));
    return 0;
}

int verifyFile(const QString& keyArg, const QString& path) {
    QString keyText = keyArg;
    if (QFile::exists(keyArg))
        keyText = QString::fromLatin1(readAll(keyArg).value_or(QByteArray()));
    const auto key = sig::parsePublicKey(keyText);
    if (!key)
        return fail(QStringLiteral("无法识别的公钥：%1").arg(keyArg));
    const auto data = readAll(path);
    if (!data)
        return fail(QStringLiteral("无法读取：%1").arg(path));
    if (!sig::verifiedPayloadSize(*data, *key))
        return fail(QStringLiteral("签名无效：%1").arg(path));
    say(QStringLiteral("签名有效：%1").arg(path));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() == 2 && a[0] == QLatin1String("keygen"))
        return keygen(a[1]);
    if (a.size() == 4 && a[0] == QLatin1String("sign"))
        return signFile(a[1], a[2], a[3]);
    if (a.size() == 3 && a[0] == QLatin1String("verify"))
        return verifyFile(a[1], a[2]);
    return usage();
}
