// update-sign: the maker's signing tool for the program files the updater and the program accept.
//
//   update-sign keygen NAME
//   update-sign sign --version V [--name N] [--detached] SECRET-KEY INPUT [OUTPUT]
//   update-sign verify [--name N] [--newer-than V] PUBLIC-KEY FILE [SIGNATURE]
//
// The secret key stays with the maker; only the public key is compiled into a release build.
#include "trust/safefile.h"
#include "trust/signature.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

using namespace trust;

namespace {

// Returns 1 so that a caller can report and leave with one "return fail(...)"; main passes that
// value on as the exit code. Text goes out in the local 8-bit encoding, because the messages are
// Chinese and the C streams take bytes.
int fail(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

void say(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
}

const QString Usage =
    QStringLiteral("用法：\n"
                   "  update-sign keygen 名称\n"
                   "      生成 名称.key（私钥，只有本人可读）和 名称.pub（公钥）\n"
                   "  update-sign sign --version 版本 [--name 文件名] [--detached] 私钥文件 输入文件 [输出文件]\n"
                   "      用私钥为输入文件签名，签名内容包括文件名（默认为输入文件的名字）、版本和文件内容。\n"
                   "      不加 --detached：输出文件 = 输入文件 + 签名块（发布到升级服务器的形式）；\n"
                   "      加 --detached：只写签名块，输出文件默认为 输入文件.sig（与安装的文件放在一起）\n"
                   "  update-sign verify [--name 文件名] [--newer-than 版本] 公钥 文件 [签名文件]\n"
                   "      检查签名；公钥为 .pub 文件或其内容（base64 或十六进制）。给出签名文件时，\n"
                   "      文件为安装的文件、签名文件为它的 .sig。退出码 0 表示签名有效且条件满足");

// Wrong usage counts as a failure: the text goes to stderr and the exit code is 1.
int usage() {
    return fail(Usage);
}

// NewOnly makes the open fail if the path exists, so a key is never overwritten. The permissions
// are given at creation, not set afterwards, so the secret key has no moment of wider access. The
// flush brings out an error in buffered data while it can still be returned.
bool writeNew(const QString& path, const QByteArray& data, QFileDevice::Permissions perms) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, perms) && f.write(data) == data.size() && f.flush();
}

int keygen(const QString& name) {
    const sig::KeyPair k = sig::generateKeyPair();
    const QString secretPath = name + QStringLiteral(".key");
    const QString publicPath = name + QStringLiteral(".pub");
    // Both names are checked before either is written, so a leftover .pub stops the run before a
    // new .key appears. writeNew refuses again should a file turn up in between.
    if (QFileInfo::exists(secretPath) || QFileInfo::exists(publicPath))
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

int signFile(const QCommandLineParser& p, const QStringList& a) {
    const bool detached = p.isSet(QStringLiteral("detached"));
    if (a.size() != 4 && !(detached && a.size() == 3))
        return usage();
    const QString version = p.value(QStringLiteral("version"));
    if (!sig::isVersion(version))
        return fail(QStringLiteral("请用 --version 给出版本，例如 --version 9 或 --version 9.1"));
    const QString input = a[2];
    // The name is part of what is signed and doesn't follow the output path. By default
    // build/other.dll is signed as other.dll. Where the local file is called differently from its
    // download, as the program is outside Windows, --name must give the download name.
    const QString name =
        p.isSet(QStringLiteral("name")) ? p.value(QStringLiteral("name")) : QFileInfo(input).fileName();
    const QString output = a.size() == 4 ? a[3] : input + QStringLiteral(".sig");

    const auto keyText = files::readRegular(a[1]);
    const auto secret = keyText ? sig::parseSecretKey(*keyText) : std::nullopt;
    if (!secret)
        return fail(QStringLiteral("无法读取私钥：%1").arg(a[1]));
    const auto payload = files::readRegular(input);
    if (!payload)
        return fail(QStringLiteral("无法读取：%1").arg(input));
    // An input that already ends in the signature marker is refused in both modes, so a published
    // file can't be signed a second time.
    if (payload->endsWith(QByteArray(sig::Magic, sig::MagicBytes)))
        return fail(QStringLiteral("文件已经带有签名：%1").arg(input));
    QByteArray out;
    try {
        out =
            detached ? sig::makeTrailer(*payload, name, version, *secret) : sig::sign(*payload, name, version, *secret);
    } catch (const std::invalid_argument&) {
        return fail(QStringLiteral("文件名或版本无效：%1 %2").arg(name, version));
    }
    // replaceWith hands back a description of the problem; an empty string means success.
    const QString problem = files::replaceWith(output, out);
    if (!problem.isEmpty())
        return fail(QStringLiteral("无法写入：%1（%2）").arg(output, problem));
    say(QStringLiteral("已签名：%1（文件名 %2，版本 %3，%4 字节）").arg(output, name, version).arg(out.size()));
    return 0;
}

int verifyFile(const QCommandLineParser& p, const QStringList& a) {
    if (a.size() != 3 && a.size() != 4)
        return usage();
    // The argument may be a file or the key itself: an existing file wins, otherwise the text is
    // parsed as it stands.
    QString keyText = a[1];
    if (QFileInfo(a[1]).isFile())
        keyText = QString::fromLatin1(files::readRegular(a[1]).value_or(QByteArray()));
    const auto key = sig::parsePublicKey(keyText);
    if (!key)
        return fail(QStringLiteral("无法识别的公钥：%1").arg(a[1]));
    const auto data = files::readRegular(a[2]);
    if (!data)
        return fail(QStringLiteral("无法读取：%1").arg(a[2]));
    // Stays empty unless one of the two checks succeeds, so the name and version below are read
    // only from a manifest whose signature held.
    std::optional<sig::Manifest> m;
    if (a.size() == 4) {
        const auto trailer = files::readRegular(a[3]);
        if (!trailer)
            return fail(QStringLiteral("无法读取：%1").arg(a[3]));
        m = sig::verifyDetached(*data, *trailer, *key);
    } else if (const auto v = sig::verifySigned(*data, *key)) {
        m = v->manifest;
    }
    if (!m)
        return fail(QStringLiteral("签名无效：%1").arg(a[2]));
    if (p.isSet(QStringLiteral("name")) && m->name != p.value(QStringLiteral("name")))
        return fail(QStringLiteral("签名有效，但文件名是 %1，不是 %2").arg(m->name, p.value(QStringLiteral("name"))));
    const QString floor = p.value(QStringLiteral("newer-than"));
    // isSet comes first, so without --newer-than no version is compared and any signed one passes.
    if (p.isSet(QStringLiteral("newer-than")) && !sig::isNewer(m->version, floor))
        return fail(QStringLiteral("签名有效，但版本 %1 不比 %2 新").arg(m->version, floor));
    say(QStringLiteral("签名有效：%1（文件名 %2，版本 %3）").arg(a[2], m->name, m->version));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addOptions({{QStringLiteral("version"), QStringLiteral("版本"), QStringLiteral("V")},
                  {QStringLiteral("name"), QStringLiteral("文件名"), QStringLiteral("N")},
                  {QStringLiteral("newer-than"), QStringLiteral("最低版本"), QStringLiteral("V")},
                  {QStringLiteral("detached"), QStringLiteral("只写签名块")}});
    // parse, unlike process, returns on a bad option instead of ending the program, so the error
    // can be shown together with the usage text.
    if (!p.parse(app.arguments()))
        return fail(p.errorText() + QLatin1Char('\n') + Usage);
    const QStringList a = p.positionalArguments();
    // Positional arguments exclude the program name and the options, so a[0] is the command
    // wherever the options stand. A keygen without exactly one name matches no branch and ends in
    // usage.
    if (a.size() == 2 && a[0] == QLatin1String("keygen"))
        return keygen(a[1]);
    if (!a.isEmpty() && a[0] == QLatin1String("sign"))
        return signFile(p, a);
    if (!a.isEmpty() && a[0] == QLatin1String("verify"))
        return verifyFile(p, a);
    return usage();
}
