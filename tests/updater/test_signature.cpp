// Signatures, the settings in sys_set.ini, putting a verified file in place, and the signing tool.
#include "install.h"
#include "signature.h"
#include "updatesettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace updater;

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestUpdateSignature : public QObject {
    Q_OBJECT

    sig::KeyPair key_ = sig::generateKeyPair();
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void publicKeyForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const QByteArray k = key_.publicKey;
        QTest::newRow("hex") << QString::fromLatin1(k.toHex()) << true;
        QTest::newRow("hex, capitals, blanks around") << QString::fromLatin1(" " + k.toHex().toUpper() + "\t") << true;
        QTest::newRow("base64") << QString::fromLatin1(k.toBase64()) << true;
        QTest::newRow("base64url without padding")
            << QString::fromLatin1(k.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) << true;
        QTest::newRow("31 bytes") << QString::fromLatin1(k.left(31).toBase64()) << false;
        QTest::newRow("63 hex digits") << QString::fromLatin1(k.toHex().left(63)) << false;
        QTest::newRow("not a key") << QStringLiteral("栎栎公钥") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void publicKeyForms() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto key = sig::parsePublicKey(text);
        QCOMPARE(key.has_value(), valid);
        if (valid)
            QCOMPARE(*key, key_.publicKey);
    }

    void defaultPublisherKeyIsAKey() { QVERIFY(sig::parsePublicKey(UpdateSettings::DefaultPublisherKey).has_value()); }

    void verification_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("publicKey");
        QTest::addColumn<qsizetype>("payloadSize"); // -1: rejected

        const QByteArray payload(1000, 'a');
        const QByteArray good = sig::sign(payload, key_.secretKey);
        QByteArray tamperedPayload = good;
        tamperedPayload[10] = 'b';
        QByteArray tamperedSignature = good;
        tamperedSignature[payload.size() + 5] ^= 1;
        QByteArray badMagic = good;
        badMagic[badMagic.size() - 1] = '2';

        QTest::newRow("signed") << good << key_.publicKey << payload.size();
        QTest::newRow("signed, empty payload") << sig::sign({}, key_.secretKey) << key_.publicKey << qsizetype(0);
        QTest::newRow("unsigned") << payload << key_.publicKey << qsizetype(-1);
        QTest::newRow("another key") << good << sig::generateKeyPair().publicKey << qsizetype(-1);
        QTest::newRow("payload changed") << tamperedPayload << key_.publicKey << qsizetype(-1);
        QTest::newRow("signature changed") << tamperedSignature << key_.publicKey << qsizetype(-1);
        QTest::newRow("magic changed") << badMagic << key_.publicKey << qsizetype(-1);
        QTest::newRow("shorter than a trailer") << good.right(sig::TrailerBytes - 1) << key_.publicKey << qsizetype(-1);
        QTest::newRow("no usable key") << good << QByteArray() << qsizetype(-1);
    }
    void verification() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, publicKey);
        QFETCH(qsizetype, payloadSize);
        QCOMPARE(sig::verifiedPayloadSize(file, publicKey).value_or(-1), payloadSize);
    }

    void trailerLayout() {
        const QByteArray payload = "payload";
        const QByteArray file = sig::sign(payload, key_.secretKey);
        QCOMPARE(file.size(), payload.size() + 72);
        QVERIFY(file.startsWith(payload));
        QVERIFY(file.endsWith("LLUPSIG1"));
    }

    void settings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("key");
        const QString dc = UpdateSettings::DefaultCheckServer;
        const QString dd = UpdateSettings::DefaultDownloadServer;
        const QString dk = UpdateSettings::DefaultPublisherKey;

        QTest::newRow("no file") << QByteArray() << dc << dd << dk;
        QTest::newRow("other sections only")
            << QByteArray("[Main_set]\nz_3=1\nUpdateCheckServer=http://x\n") << dc << dd << dk;
        QTest::newRow("names in any case, BOM, CRLF")
            << QByteArray("\xEF\xBB\xBF[Main_set]\r\nz_1=0\r\n[UPDATE]\r\nupdatecheckserver=http://a.cn\r\n"
                          "UPDATEDOWNLOADSERVER = http://b.cn:8080\r\nupdatePublisherKey=abc\r\n")
            << QStringLiteral("http://a.cn") << QStringLiteral("http://b.cn:8080") << QStringLiteral("abc");
        QTest::newRow("blanks and trailing slash dropped")
            << QByteArray("[Update]\nUpdateCheckServer=  http://a.cn/ \nUpdateDownloadServer=http://b.cn//\n")
            << QStringLiteral("http://a.cn") << QStringLiteral("http://b.cn") << dk;
        QTest::newRow("empty values read as defaults")
            << QByteArray("[Update]\nUpdateCheckServer=\nUpdateDownloadServer= \nUpdatePublisherKey=\n") << dc << dd
            << dk;
        QTest::newRow("UTF-8 host, a later section ends ours")
            << QByteArray("[Update]\nUpdateCheckServer=http://升级.中国\n[Other]\nUpdateDownloadServer=http://x\n")
            << QStringLiteral("http://升级.中国") << dd << dk;
    }
    void settings() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, check);
        QFETCH(QString, download);
        QFETCH(QString, key);
        const QString file = path(QStringLiteral("sys_set.ini"));
        QFile::remove(file);
        if (!ini.isEmpty())
            writeFile(file, ini);
        const UpdateSettings s = UpdateSettings::load(file);
        QCOMPARE(s.checkServer, check);
        QCOMPARE(s.downloadServer, download);
        QCOMPARE(s.publisherKey, key);
        QCOMPARE(s.checkUrl(), check + QStringLiteral("/zy_new/var_zy.asp"));
        QCOMPARE(s.programUrl(), download + QStringLiteral("/zy_new/栎栎理财软件.exe"));
        QCOMPARE(s.moduleUrl(), download + QStringLiteral("/zy_new/other.dll"));
    }

    // The trailer is cut off on installation; a new program file can be run, a new module keeps
    // the rights it was written with, an existing target passes its rights on.
    void installedFileAndItsRights() {
        const QByteArray payload(600, 'x');
        const QString temp = path(QStringLiteral("new.tmp"));
        const QString program = path(QStringLiteral("prog"));
        writeFile(temp, sig::sign(payload, key_.secretKey));
        QCOMPARE(installSignedFile(temp, program, key_.publicKey, true), InstallResult::Installed);
        QCOMPARE(readFile(program), payload);
        QVERIFY(QFile::permissions(program) & QFileDevice::ExeOwner);
        QVERIFY(!QFile::exists(temp));

        const QString module = path(QStringLiteral("mod"));
        writeFile(module, "old");
        QFile::setPermissions(module, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        writeFile(temp, sig::sign(payload, key_.secretKey));
        QCOMPARE(installSignedFile(temp, module, key_.publicKey, false), InstallResult::Installed);
        QCOMPARE(QFile::permissions(module) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        writeFile(temp, payload);
        QCOMPARE(installSignedFile(temp, module, key_.publicKey, false), InstallResult::Rejected);
        QCOMPARE(readFile(module), payload);
        QVERIFY(!QFile::exists(temp));
        QCOMPARE(installSignedFile(path(QStringLiteral("missing.tmp")), module, key_.publicKey, false),
                 InstallResult::Rejected);
    }

    // keygen, sign and verify as a maker runs them.
    void signingTool() {
        const QString tool = QStringLiteral(UPDATE_SIGN_TOOL);
        const QString name = path(QStringLiteral("release"));
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(tool, args);
            p.waitForFinished(10000);
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QCOMPARE(run({QStringLiteral("keygen"), name}), 0);
        QCOMPARE(
            QFile::permissions(name + QStringLiteral(".key")) &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        QCOMPARE(run({QStringLiteral("keygen"), name}), 1); // never overwrites a key

        const QByteArray payload(2000, 'r');
        writeFile(path(QStringLiteral("app")), payload);
        QCOMPARE(run({QStringLiteral("sign"), name + QStringLiteral(".key"), path(QStringLiteral("app")),
                      path(QStringLiteral("app.signed"))}),
                 0);
        const auto publicKey = sig::parsePublicKey(QString::fromLatin1(readFile(name + QStringLiteral(".pub"))));
        QVERIFY(publicKey);
        QCOMPARE(sig::verifiedPayloadSize(readFile(path(QStringLiteral("app.signed"))), *publicKey), payload.size());

        QCOMPARE(run({QStringLiteral("verify"), name + QStringLiteral(".pub"), path(QStringLiteral("app.signed"))}), 0);
        QCOMPARE(run({QStringLiteral("verify"), QString::fromLatin1(publicKey->toHex()),
                      path(QStringLiteral("app.signed"))}),
                 0);
        QCOMPARE(run({QStringLiteral("verify"), name + QStringLiteral(".pub"), path(QStringLiteral("app"))}), 1);
        QCOMPARE(run({QStringLiteral("sign"), name + QStringLiteral(".key"), path(QStringLiteral("app.signed")),
                      path(QStringLiteral("twice"))}),
                 1); // already signed
        QCOMPARE(run({}), 1);
    }
};

QTEST_MAIN(TestUpdateSignature)
#include "test_signature.moc"
