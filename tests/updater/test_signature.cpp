// Signatures, the settings in sys_set.ini, putting a verified file in place, and the signing tool.
#include "install.h"
#include "testfiles.h"
#include "updatesettings.h"

#include "trust/signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace updater;
namespace sig = trust::sig;

namespace {

// Serves both as the file's name on disk and as the name the module is signed under.
const QString ModuleName = QStringLiteral("other.dll");

} // namespace

// QTest stores its columns as meta types, and InstallResult is one of them in
// installedVersionDecides.
Q_DECLARE_METATYPE(updater::InstallResult)

class TestUpdateSignature : public QObject {
    Q_OBJECT

    sig::KeyPair key_ = sig::generateKeyPair();
    // One folder for the whole class, not one per test. Files stay behind from test to test and
    // row to row, so a test that needs a file absent removes it first.
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // The whole file as a server would offer it: the payload followed by its signature block.
    // Passing another name gives a file that is properly signed but meant for a different target.
    QByteArray module(const QByteArray& payload, const QString& version, const QString& name = ModuleName) const {
        return sig::sign(payload, name, version, key_.secretKey);
    }
    // Both names are other.dll: the one on disk and the one the signature must carry. The empty
    // last field gives no version to beat, so the version in the .sig beside the file decides, and
    // without a .sig even version 1 goes in.
    InstalledFile moduleTarget() const { return {dir_.path(), ModuleName, ModuleName, false, QString()}; }

private slots:
    // A key of 32 bytes may be written as 64 hex digits in either case, as base64 or as base64url
    // without padding. Each valid row must give back the same bytes, while the others must give no
    // key at all.
    void publicKeyForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const QByteArray k = key_.publicKey;
        QTest::newRow("hex") << QString::fromLatin1(k.toHex()) << true;
        QTest::newRow("hex, capitals, blanks around") << QString::fromLatin1(" " + k.toHex().toUpper() + "\t") << true;
        QTest::newRow("base64") << QString::fromLatin1(k.toBase64()) << true;
        QTest::newRow("base64url without padding")
            << QString::fromLatin1(k.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) << true;
        // 31 bytes make 44 base64 characters, just as 32 bytes do, only with one more padding
        // sign. The decoded size has to be checked, as the length of the text does not tell them
        // apart.
        QTest::newRow("31 bytes") << QString::fromLatin1(k.left(31).toBase64()) << false;
        // Hex digits are base64 characters as well, so this text must not slip through as base64
        // after failing as hex; 63 of them would decode to 47 bytes.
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

    // Starts from one good file of 1000 payload bytes plus its block and damages it in one place
    // per row. The row names show how the block is laid out from front to back: manifest, length,
    // signature, magic.
    void verification_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("publicKey");
        QTest::addColumn<qsizetype>("payloadSize"); // -1: rejected

        const QByteArray payload(1000, 'a');
        const QByteArray good = module(payload, QStringLiteral("9"));
        const qsizetype block = good.size() - payload.size();
        // Flips the lowest bit of one byte in a copy. The file keeps its size, so a rejection
        // comes from the contents and not from a shifted block.
        auto changed = [&](qsizetype at) {
            QByteArray f = good;
            f[at] = char(f[at] ^ 1);
            return f;
        };
        QTest::newRow("signed") << good << key_.publicKey << payload.size();
        // An empty payload is a valid signed file of size 0, which is why rejection is written as
        // -1. The cast is needed because QTest wants the exact type of the column.
        QTest::newRow("signed, empty payload") << module({}, QStringLiteral("1")) << key_.publicKey << qsizetype(0);
        QTest::newRow("unsigned") << payload << key_.publicKey << qsizetype(-1);
        QTest::newRow("another key") << good << sig::generateKeyPair().publicKey << qsizetype(-1);
        QTest::newRow("payload changed") << changed(10) << key_.publicKey << qsizetype(-1);
        // Byte 1006, counted from the front because the manifest follows the payload. The next
        // three rows count from the end, where the positions do not depend on how long the
        // manifest is.
        QTest::newRow("manifest changed") << changed(payload.size() + 6) << key_.publicKey << qsizetype(-1);
        QTest::newRow("length changed") << changed(good.size() - 76) << key_.publicKey << qsizetype(-1);
        QTest::newRow("signature changed") << changed(good.size() - 20) << key_.publicKey << qsizetype(-1);
        QTest::newRow("magic changed") << changed(good.size() - 1) << key_.publicKey << qsizetype(-1);
        // The block at the end is untouched and can still be found, but 1001 bytes now stand
        // before it where 1000 were signed.
        QTest::newRow("a byte more in front") << QByteArray("x") + good << key_.publicKey << qsizetype(-1);
        // Unlike the signed empty payload above, this block speaks of 1000 bytes that are not
        // there.
        QTest::newRow("block alone") << good.right(block) << key_.publicKey << qsizetype(-1);
        QTest::newRow("no usable key") << good << QByteArray() << qsizetype(-1);
    }
    void verification() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, publicKey);
        QFETCH(qsizetype, payloadSize);
        const auto v = sig::verifySigned(file, publicKey);
        QCOMPARE(v ? v->payloadSize : -1, payloadSize);
    }

    // The name and the version travel signed; the detached block checks the installed file.
    void manifestAndDetachedBlock() {
        const QByteArray payload = "the module's code";
        const QByteArray file =
            sig::sign(payload, QStringLiteral("栎栎理财软件.exe"), QStringLiteral("9.1"), key_.secretKey);
        const auto v = sig::verifySigned(file, key_.publicKey);
        QVERIFY(v);
        QCOMPARE(v->manifest.name, QStringLiteral("栎栎理财软件.exe"));
        QCOMPARE(v->manifest.version, QStringLiteral("9.1"));
        QCOMPARE(v->manifest.size, payload.size());
        QVERIFY(file.startsWith(payload));
        QVERIFY(file.endsWith("LLUPSIG2"));

        // What follows the payload is the block. It must equal what makeTrailer() gives for the
        // same input, so signing has to yield the same bytes each time; a random part in the
        // signature would break this comparison.
        const QByteArray block = file.mid(payload.size());
        QCOMPARE(block,
                 sig::makeTrailer(payload, QStringLiteral("栎栎理财软件.exe"), QStringLiteral("9.1"), key_.secretKey));
        QVERIFY(sig::verifyDetached(payload, block, key_.publicKey));
        QVERIFY(!sig::verifyDetached(payload + "!", block, key_.publicKey));
        QVERIFY(!sig::verifyDetached(payload, block, sig::generateKeyPair().publicKey));
        QVERIFY(!sig::verifyDetached(payload, file, key_.publicKey)); // a whole file is no block
        // A version that cannot be compared and an empty name are refused when signing, by an
        // exception, so no block carrying them is produced.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 sig::makeTrailer(payload, ModuleName, QStringLiteral("9a"), key_.secretKey));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 sig::makeTrailer(payload, QString(), QStringLiteral("9"), key_.secretKey));
    }

    // isNewer(a, b) is strict and answers with false for equal versions as well as for text that
    // is no version. A caller cannot tell those two cases apart by the result.
    void versions_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("newer");
        QTest::newRow("9 after 8") << "9"
                                   << "8" << true;
        QTest::newRow("8 not after 9") << "8"
                                       << "9" << false;
        QTest::newRow("same") << "8"
                              << "8" << false;
        // A missing part counts as 0, so 8 and 8.0 are equal and neither is newer.
        QTest::newRow("8.0 is 8") << "8.0"
                                  << "8" << false;
        QTest::newRow("8.1 after 8") << "8.1"
                                     << "8" << true;
        // Parts are compared as numbers: 10 is more than 9, though as text "8.10" sorts before
        // "8.9".
        QTest::newRow("8.10 after 8.9") << "8.10"
                                        << "8.9" << true;
        QTest::newRow("10 after 9 (not as text)") << "10"
                                                  << "9" << true;
        QTest::newRow("leading zeros") << "08.01"
                                       << "8.1" << false;
        // Thirty digits do not fit in 64 bits, which end at about 1.8e19. A comparison that
        // overflowed could come out either way.
        QTest::newRow("huge numbers") << "123456789012345678901234567890"
                                      << "99" << true;
        QTest::newRow("not a version") << "9b"
                                       << "8" << false;
        QTest::newRow("empty part") << "9..1"
                                    << "8" << false;
        // With nothing valid to compare against, the answer is false too; a caller without an
        // installed version has to handle that case itself.
        QTest::newRow("against no version") << "9"
                                            << "" << false;
    }
    void versions() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, newer);
        QCOMPARE(sig::isNewer(a, b), newer);
    }

    // Only the addresses are settings; a key in the file is not read at all.
    void settings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("download");
        const QString dc = UpdateSettings::DefaultCheckServer;
        const QString dd = UpdateSettings::DefaultDownloadServer;

        // Empty contents stand for a missing file here, as settings() writes no file for them.
        QTest::newRow("no file") << QByteArray() << dc << dd;
        QTest::newRow("other sections only")
            << QByteArray("[Main_set]\nz_3=1\nUpdateCheckServer=http://x\n") << dc << dd;
        // The byte order mark stands directly before the first section, and the lines end in CR
        // LF. Neither may end up in a name or a value, and the publisher key line must not disturb
        // the two addresses.
        QTest::newRow("names in any case, BOM, CRLF")
            << QByteArray("\xEF\xBB\xBF[Main_set]\r\nz_1=0\r\n[UPDATE]\r\nupdatecheckserver=http://a.cn\r\n"
                          "UPDATEDOWNLOADSERVER = http://b.cn:8080\r\nupdatePublisherKey=abc\r\n")
            << QStringLiteral("http://a.cn") << QStringLiteral("http://b.cn:8080");
        QTest::newRow("blanks and trailing slash dropped")
            << QByteArray("[Update]\nUpdateCheckServer=  http://a.cn/ \nUpdateDownloadServer=http://b.cn//\n")
            << QStringLiteral("http://a.cn") << QStringLiteral("http://b.cn");
        QTest::newRow("empty values read as defaults")
            << QByteArray("[Update]\nUpdateCheckServer=\nUpdateDownloadServer= \n") << dc << dd;
        // The download address stands under [Other], so it does not count and the default remains,
        // while the check address from [Update] is used.
        QTest::newRow("UTF-8 host, a later section ends ours")
            << QByteArray("[Update]\nUpdateCheckServer=http://升级.中国\n[Other]\nUpdateDownloadServer=http://x\n")
            << QStringLiteral("http://升级.中国") << dd;
    }
    void settings() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, check);
        QFETCH(QString, download);
        const QString file = path(QStringLiteral("sys_set.ini"));
        // The row before may have left its file, and the row without a file would then read those
        // settings.
        QFile::remove(file);
        if (!ini.isEmpty())
            writeFile(file, ini);
        const UpdateSettings s = UpdateSettings::load(file);
        QCOMPARE(s.checkServer, check);
        QCOMPARE(s.downloadServer, download);
        QCOMPARE(s.checkUrl(), check + QStringLiteral("/zy_new/var_zy.asp"));
        QCOMPARE(s.programUrl(), download + QStringLiteral("/zy_new/栎栎理财软件.exe"));
        QCOMPARE(s.moduleUrl(), download + QStringLiteral("/zy_new/other.dll"));
    }

    // The payload goes in place and its block beside it as .sig; a new program file can be run, an
    // existing target passes its rights on.
    void installedFileAndItsRights() {
        // 600 bytes keep the file above the minimum size that the "too short" row further down
        // runs into.
        const QByteArray payload(600, 'x');
        const InstalledFile program{dir_.path(), QStringLiteral("prog"), QStringLiteral("栎栎理财软件.exe"), true,
                                    QStringLiteral("8")};
        const QByteArray download = sig::sign(payload, program.signedName, QStringLiteral("9"), key_.secretKey);
        QCOMPARE(installSignedFile(download, program, key_.publicKey), InstallResult::Installed);
        QCOMPARE(readFile(program.path()), payload);
        QCOMPARE(readFile(program.signaturePath()), download.mid(payload.size()));
        // There was no file before, so the execute right can only come from the target's own flag,
        // not from a predecessor.
        QVERIFY(QFile::permissions(program.path()) & QFileDevice::ExeOwner);
        // The answer is read from the verified .sig; the 8 given in the target would show that the
        // signature was not used.
        QCOMPARE(installedVersion(program, key_.publicKey), QStringLiteral("9"));

        const InstalledFile mod = moduleTarget();
        writeFile(mod.path(), "old");
        // Narrower than what a new file usually gets. If the installer left the new file with
        // default rights, group and others could often read it and the check below would fail.
        QFile::setPermissions(mod.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(installSignedFile(module(payload, QStringLiteral("3")), mod, key_.publicKey),
                 InstallResult::Installed);
        QCOMPARE(QFile::permissions(mod.path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList()); // none left
    }

    // A file and its signature change together: an install stopped after its journal (power cut)
    // is completed on the next look, one stopped before leaves the old pair; a journal naming
    // anything but its own temporary files beside it is not acted on.
    void fileAndSignatureChangeTogether() {
        // A folder of its own, so that the *.tmp listing and the journal are not mixed up with
        // files from other tests.
        QTemporaryDir own;
        const InstalledFile mod{own.path(), ModuleName, ModuleName, false, QString()};
        const QByteArray oldFile = module(QByteArray(600, 'o'), QStringLiteral("3"));
        QCOMPARE(installSignedFile(oldFile, mod, key_.publicKey), InstallResult::Installed);
        const QByteArray newFile = module(QByteArray(600, 'n'), QStringLiteral("4"));
        const QDir dir(own.path());
        // Writes by hand what an install has on disk just before its renames: the new payload and
        // the new block under temporary names, and the journal that says where they go. 600 is the
        // payload's size and so the point where the file splits.
        auto stage = [&](const QString& journal) {
            writeFile(mod.path() + QStringLiteral(".a1b2c3.tmp"), newFile.left(600));
            writeFile(mod.signaturePath() + QStringLiteral(".d4e5f6.tmp"), newFile.mid(600));
            writeFile(mod.journalPath(), journal.toUtf8());
        };
        // One rename per line, source and target parted by a tab, with names relative to the
        // folder.
        stage(QStringLiteral("other.dll.a1b2c3.tmp\tother.dll\nother.dll.sig.d4e5f6.tmp\tother.dll.sig"));
        // stopped after the first rename
        QFile::remove(mod.path());
        // QFile::rename() does not overwrite, hence the removal first. The folder now holds the
        // new module beside the old signature, a pair that does not verify.
        QVERIFY(QFile::rename(mod.path() + QStringLiteral(".a1b2c3.tmp"), mod.path()));
        // Asking for the version is the "next look": the second rename is carried out first, so
        // the answer is 4 and not a failed check of the mixed pair. Journal and temporary files
        // are gone afterwards.
        QCOMPARE(installedVersion(mod, key_.publicKey), QStringLiteral("4"));
        QVERIFY(!QFile::exists(mod.journalPath()));
        QCOMPARE(dir.entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());

        writeFile(dir.filePath(QStringLiteral("victim")), "keep");
        // The second line has the proper form, but the first takes its source from outside the
        // folder and aims at a file that is neither the module nor its signature.
        stage(QStringLiteral("../victim.tmp\tvictim\nother.dll.a1b2c3.tmp\tother.dll"));
        QCOMPARE(installedVersion(mod, key_.publicKey), QStringLiteral("4"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("victim"))), QByteArray("keep"));
        QCOMPARE(readFile(mod.path()), QByteArray(600, 'n'));
    }

    // Against what is installed: later versions only; the same build again is nothing to do; a
    // refused file leaves the installed one byte for byte.
    void installedVersionDecides_data() {
        QTest::addColumn<QString>("installed"); // version of the installed module's .sig, empty for none
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("sameContents");
        QTest::addColumn<InstallResult>("result");
        QTest::newRow("later") << "3"
                               << "4" << false << InstallResult::Installed;
        QTest::newRow("older") << "3"
                               << "2" << false << InstallResult::NotNewer;
        // The version number alone does not make a build: other contents under the same number are
        // refused, while the next row's identical contents count as Unchanged.
        QTest::newRow("same version, other contents") << "3"
                                                      << "3" << false << InstallResult::NotNewer;
        QTest::newRow("same build again") << "3"
                                          << "3" << true << InstallResult::Unchanged;
        // Without a .sig there is no installed version to compare with, so a valid signature is
        // enough and even 1 is accepted.
        QTest::newRow("no signature installed: any signed module") << ""
                                                                   << "1" << false << InstallResult::Installed;
    }
    void installedVersionDecides() {
        QFETCH(QString, installed);
        QFETCH(QString, offered);
        QFETCH(bool, sameContents);
        QFETCH(InstallResult, result);
        const InstalledFile mod = moduleTarget();
        const QByteArray old(600, 'i');
        writeFile(mod.path(), old);
        // A signature left from an earlier row would give the row with no installed version
        // something to compare with.
        QFile::remove(mod.signaturePath());
        if (!installed.isEmpty())
            writeFile(mod.signaturePath(), sig::makeTrailer(old, ModuleName, installed, key_.secretKey));
        const QByteArray offeredPayload = sameContents ? old : QByteArray(600, 'n');
        QCOMPARE(installSignedFile(module(offeredPayload, offered), mod, key_.publicKey), result);
        // Except for Installed, the old bytes must still be there; for Unchanged old and offered
        // are the same bytes anyway.
        QCOMPARE(readFile(mod.path()), result == InstallResult::Installed ? offeredPayload : old);
    }

    void refusedFilesLeaveTheInstalledOne_data() {
        QTest::addColumn<QByteArray>("download");
        const QByteArray payload(600, 'n');
        QTest::newRow("unsigned") << payload;
        // Correctly signed, with the right name and version: the size is the reason for the
        // refusal.
        QTest::newRow("too short") << module("short", QStringLiteral("9"));
        // The right key signed it, but under the program's name. The signed name keeps one
        // published file from being installed in place of the other.
        QTest::newRow("the program's file") << module(payload, QStringLiteral("9"), QStringLiteral("栎栎理财软件.exe"));
        QTest::newRow("foreign key") << sig::sign(payload, ModuleName, QStringLiteral("9"),
                                                  sig::generateKeyPair().secretKey);
    }
    void refusedFilesLeaveTheInstalledOne() {
        QFETCH(QByteArray, download);
        const InstalledFile mod = moduleTarget();
        writeFile(mod.path(), "installed");
        QFile::remove(mod.signaturePath());
        QCOMPARE(installSignedFile(download, mod, key_.publicKey), InstallResult::Rejected);
        QCOMPARE(readFile(mod.path()), QByteArray("installed"));
        // A refusal must not leave a signature either, as it would not belong to the module that
        // stayed.
        QVERIFY(!QFile::exists(mod.signaturePath()));
    }

    // keygen, sign (published and detached) and verify as a maker runs them.
    void signingTool() {
        const QString tool = QStringLiteral(UPDATE_SIGN_TOOL);
        const QString name = path(QStringLiteral("release"));
        // Gives the tool's exit code, or -1 after a crash, so a crash is not taken for the refusal
        // with code 1 that several checks expect.
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(tool, args);
            p.waitForFinished(10000);
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        const QString key = name + QStringLiteral(".key");
        const QString pub = name + QStringLiteral(".pub");
        QCOMPARE(run({QStringLiteral("keygen"), name}), 0);
        // The secret key must not be open to group or others, whatever the umask of the shell the
        // maker works in.
        QCOMPARE(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                            QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(run({QStringLiteral("keygen"), name}), 1); // never overwrites a key

        const QByteArray payload(2000, 'r');
        const QString app = path(QStringLiteral("app"));
        const QString published = path(QStringLiteral("app.published"));
        writeFile(app, payload);
        QCOMPARE(run({QStringLiteral("sign"), key, app, published}), 1); // a version is required
        // The name has to be given because the local file is called app, while the updater looks
        // for the name the program is published under.
        QCOMPARE(run({QStringLiteral("sign"), QStringLiteral("--version"), QStringLiteral("9.2"),
                      QStringLiteral("--name"), QStringLiteral("栎栎理财软件.exe"), key, app, published}),
                 0);
        const auto publicKey = sig::parsePublicKey(QString::fromLatin1(readFile(pub)));
        QVERIFY(publicKey);
        const auto v = sig::verifySigned(readFile(published), *publicKey);
        QVERIFY(v);
        QCOMPARE(v->payloadSize, payload.size());
        QCOMPARE(v->manifest.name, QStringLiteral("栎栎理财软件.exe"));
        QCOMPARE(v->manifest.version, QStringLiteral("9.2"));

        // detached: app.sig beside app, named after the file unless --name says otherwise
        QCOMPARE(run({QStringLiteral("sign"), QStringLiteral("--detached"), QStringLiteral("--version"),
                      QStringLiteral("3"), key, app}),
                 0);
        const auto m = sig::verifyDetached(payload, readFile(app + QStringLiteral(".sig")), *publicKey);
        QVERIFY(m);
        QCOMPARE(m->name, QStringLiteral("app"));

        const QString v92 = QStringLiteral("9.2");
        QCOMPARE(run({QStringLiteral("verify"), pub, published}), 0);
        // The key may be given as text as well as by the name of a .pub file.
        QCOMPARE(run({QStringLiteral("verify"), QString::fromLatin1(publicKey->toHex()), published}), 0);
        QCOMPARE(run({QStringLiteral("verify"), QStringLiteral("--name"), QStringLiteral("other.dll"), pub, published}),
                 1);
        // The comparison is strict: 9.2 passes against 9.1, but fails against 9.2 itself in the
        // check after this one.
        QCOMPARE(run({QStringLiteral("verify"), QStringLiteral("--newer-than"), QStringLiteral("9.1"), pub, published}),
                 0);
        QCOMPARE(run({QStringLiteral("verify"), QStringLiteral("--newer-than"), v92, pub, published}), 1);
        // With a third file the block is read from there. The same app without it fails in the
        // next check, since it carries no block of its own.
        QCOMPARE(run({QStringLiteral("verify"), pub, app, app + QStringLiteral(".sig")}), 0);
        QCOMPARE(run({QStringLiteral("verify"), pub, app}), 1);
        QCOMPARE(run({QStringLiteral("sign"), QStringLiteral("--version"), v92, key, published, path("twice")}),
                 1); // already signed
        QCOMPARE(run({}), 1);
    }
};

// Runs the private slots in the order they are declared. The .moc include below is needed because
// the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestUpdateSignature)
#include "test_signature.moc"
