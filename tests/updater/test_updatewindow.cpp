// The updater's window against a small HTTP server on 127.0.0.1, in a temporary working directory.
#include "a11ywalk.h"
#include "httpclient.h"
#include "filedownload.h"
#include "httpserver.h"
#include "messagememo.h"
#include "testfiles.h"
#include "tform1.h"
#include "updateflow.h"

#include "trust/signature.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace updater;
namespace sig = trust::sig;

namespace {

// The window's wording, compared character by character, punctuation included. A change of text in
// the updater has to be made here as well.
const QString Welcome = QStringLiteral("欢迎使用栎栎家庭理财软件在线升级工具!!!");
const QString Start = QStringLiteral("开始升级，请不要断开网络。");
const QString NoServer = QStringLiteral("对不起，无法连接到服务器。");
const QString UpToDate = QStringLiteral("你已是最新版本，无须升级。");
const QString BadAddress = QStringLiteral("不可识别的地址！");
const QString Failed = QStringLiteral("升级失败，请检测网络！");
const QString Done = QStringLiteral("升级完成。。。。");
// %1 takes the name of the installed file, such as 栎栎理财软件 without .exe.
const QString NotNewer = QStringLiteral("升级失败：下载的 %1 不比已安装的版本新，原文件保持不变。");

// Written in decoded form, since the server decodes the request's path before it looks up the
// answer and records it.
const QString CheckPath = QStringLiteral("/zy_new/var_zy.asp");
const QString ProgramPath = QStringLiteral("/zy_new/栎栎理财软件.exe");
const QString ModulePath = QStringLiteral("/zy_new/other.dll");

// Neither file has a .sig beside it. The program's installed version therefore comes from setup(),
// and the module has none to beat.
const QByteArray OldProgram = "old program";
const QByteArray OldModule = "old module";

// The memo after a run: the welcome text, each message after LF CR LF CR, and the closing line.
QString memoText(const QStringList& messages, bool done) {
    // With {Start} and done this gives Welcome, LF CR LF CR, Start, CR LF, Done. The closing line
    // is joined by a plain CR LF, so a test also notices when it is appended like an ordinary
    // message.
    QString t = Welcome;
    for (const QString& m : messages)
        t += QStringLiteral("\n\r\n\r") + m;
    if (done)
        t += QStringLiteral("\r\n") + Done;
    return t;
}

} // namespace

// Each test gets a fresh folder and server from init(), sets the answers, writes sys_set.ini and
// only then builds the window. A run has two stages: the check and the downloads, which
// runUntilTransfersEnd() waits for, and the swap, which puts finished files in place. Most tests
// call swapTick() themselves for the second stage instead of waiting a second for the timer.
class TestUpdateWindow : public QObject {
    Q_OBJECT

    sig::KeyPair key_ = sig::generateKeyPair();
    // The key that sys_set.ini names. What it signs must be refused, as the updater is given key_
    // instead.
    sig::KeyPair otherKey_ = sig::generateKeyPair();
    // Kept so that cleanup() can leave the temporary folder again.
    QString originalDir_;
    std::unique_ptr<QTemporaryDir> dir_;
    // Made anew for each test, so the recorded requests start empty.
    std::unique_ptr<HttpServer> server_;

    // A signed file of `totalBytes` bytes, signature block included; the payload is distinct per
    // `tag`, and signed under the module's name for 'm', else under the program's.
    QByteArray signedFile(int totalBytes, char tag = 'p', const QByteArray& secret = {},
                          const QString& version = QStringLiteral("9"), const QString& name = {}) const {
        // An explicit name wins over the one chosen by tag.
        const QString signedName = !name.isEmpty() ? name
                                   : tag == 'm'    ? QStringLiteral("other.dll")
                                                   : QStringLiteral("栎栎理财软件.exe");
        // Overwrites the first 7 bytes with "build p" or the like. For a payload of 3 bytes the
        // replacement makes it 7 long, and left() cuts it back to 3.
        auto build = [&](qsizetype payloadBytes) {
            QByteArray payload(payloadBytes, tag);
            payload.replace(0, std::min<qsizetype>(7, payloadBytes), QByteArray("build ") + tag);
            return sig::sign(payload.left(payloadBytes), signedName, version,
                             secret.isEmpty() ? key_.secretKey : secret);
        };
        // A first guess, corrected in the loop by the difference. For 4000 bytes the first payload
        // has 3700; if the block then took 150, the file would be 150 short, and a payload of 3850
        // would fit. totalBytes should stay above 300, or the guess is negative.
        qsizetype payloadBytes = totalBytes - 300;
        QByteArray file = build(payloadBytes);
        while (file.size() != totalBytes) { // the block's length depends on the payload's size
            payloadBytes += totalBytes - file.size();
            file = build(payloadBytes);
        }
        return file;
    }
    QByteArray payloadOf(const QByteArray& signedFile) const {
        // Files that are not signed with key_ give a marker text instead of an empty array, so a
        // comparison with an empty or old file cannot pass by accident.
        const auto v = sig::verifySigned(signedFile, key_.publicKey);
        return v ? signedFile.left(v->payloadSize) : QByteArray("<not signed>");
    }

    // The ini also names a key: the one the updater is given must win over it.
    void writeSettings(const QString& check, const QString& download) {
        // The relative name lands in the working directory, which init() has set to the updater's
        // folder. Section and names are in mixed case on purpose, since the reader must not mind
        // it.
        writeFile(
            QStringLiteral("sys_set.ini"),
            QStringLiteral("[Main_set]\r\nz_3=2\r\n[update]\r\nupdatecheckserver=%1\r\nUpdateDownloadServer=%2\r\n"
                           "UpdatePublisherKey=%3\r\n")
                .arg(check, download, QString::fromLatin1(otherKey_.publicKey.toHex()))
                .toUtf8());
    }
    // The folder to update, the key to check with and the program's installed version. Against
    // this 8, signedFile()'s default version 9 is newer.
    UpdaterSetup setup() const { return {dir_->path(), key_.publicKey, QStringLiteral("8")}; }
    // "{live}" and "{dead}" stand for the test server and a port that refuses connections.
    QString base(QString pattern) const {
        return pattern.replace(QLatin1String("{live}"), server_->address())
            .replace(QLatin1String("{dead}"), QStringLiteral("127.0.0.1:%1").arg(deadPort()));
    }

    // Presses "升级" and waits until the version check and the downloads are over.
    void runUntilTransfersEnd(TForm1& form) {
        // One second instead of the clients' usual limit, so a stalled answer ends well within the
        // 5 seconds allowed below.
        form.flow().downloadClient().setTransferTimeout(1000);
        form.flow().checkClient().setTransferTimeout(1000);
        auto* button = form.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isEnabled());
        // The wait runs the event loop, which the server needs as well to answer on this thread.
        // It ends before the swap: finished files are still under their temporary names.
        QTRY_VERIFY_WITH_TIMEOUT(!form.flow().transferring(), 5000);
    }
    static QString memo(TForm1& form) { return form.findChild<MessageMemo*>(QStringLiteral("Memo1"))->text(); }
    // The swap timer, found by its object name like the memo and the buttons; renaming the widgets
    // breaks these lookups.
    static QTimer* timer(TForm1& form) { return form.findChild<QTimer*>(QStringLiteral("Timer1")); }

private slots:
    void init() {
        originalDir_ = QDir::currentPath();
        dir_ = std::make_unique<QTemporaryDir>();
        // Tests can now use bare file names for what lies in the updater's folder.
        QVERIFY(QDir::setCurrent(dir_->path()));
        server_ = std::make_unique<HttpServer>();
        writeFile(QStringLiteral("栎栎理财软件"), OldProgram);
        // The execute right must be there before the update, so that swapTimerPutsFilesInPlace can
        // tell whether the new program file still has it.
        QFile::setPermissions(QStringLiteral("栎栎理财软件"), QFile::permissions(QStringLiteral("栎栎理财软件")) |
                                                                  QFileDevice::ExeOwner | QFileDevice::ExeUser);
        writeFile(QStringLiteral("other.dll"), OldModule);
    }
    void cleanup() {
        server_.reset();
        // Leave the folder before it is deleted; the process would otherwise stand in a directory
        // that no longer exists.
        QDir::setCurrent(originalDir_);
        dir_.reset();
    }

    // A screen reader finds a name on every control of the window.
    void everyControlIsNamed() {
        TForm1 form(setup());
        form.show();
        // The controls are walked once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList problems = a11y::unnamedControls(&form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void windowAsDescribed() {
        TForm1 form(setup());
        QCOMPARE(form.windowTitle(), QStringLiteral("栎栎家庭理财软件自动升级工具"));
        QCOMPARE(form.size(), QSize(496, 283));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form.findChild<QWidget*>(QStringLiteral("Panel1"))->width(), 153);
        QCOMPARE(form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title(), QStringLiteral("软件升级信息"));
        auto* memo = form.findChild<MessageMemo*>(QStringLiteral("Memo1"));
        QCOMPARE(memo->text(), Welcome);
        QVERIFY(memo->isReadOnly());
        QVERIFY(memo->font().bold());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("升级"));
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->text(), QStringLiteral("退出"));
        auto* g = form.findChild<QProgressBar*>(QStringLiteral("g"));
        QCOMPARE(g->size(), QSize(335, 25));
        QCOMPARE(g->value(), 0);
        // The swap timer must not run from the start; it is a finished download that starts it.
        QVERIFY(!timer(form)->isActive());
        QCOMPARE(timer(form)->interval(), 1000);
    }

    // One row per shape of a run; every row ends with one tick of the swap timer, so the rows
    // where both files arrive also show that both are handled in one tick, the program file first.
    void run_data() {
        // The columns up to `module` set up the run, the rest say what must come of it. `done` is
        // the closing line: it follows the module's outcome, so a refused program file alone does
        // not hold it back.
        QTest::addColumn<QString>("checkBase");
        QTest::addColumn<QString>("downloadBase");
        QTest::addColumn<HttpServer::Answer>("check");
        QTest::addColumn<HttpServer::Answer>("program");
        QTest::addColumn<HttpServer::Answer>("module");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("programReplaced");
        QTest::addColumn<bool>("moduleReplaced");
        // Paths in the order they were asked for, which also shows which requests were not made.
        QTest::addColumn<QStringList>("requested");

        const QString live = QStringLiteral("http://{live}");
        // 99 is the reply for "nothing newer"; the rows show that other text, such as 100, leads
        // to the downloads.
        const HttpServer::Answer v99{200, "99"};
        const HttpServer::Answer v100{200, "100"};
        const HttpServer::Answer prog{200, signedFile(4000, 'p')};
        const HttpServer::Answer mod{200, signedFile(3000, 'm')};
        // Byte 100 lies in the payload, behind the 7-byte mark. The size stays right, so the
        // transfer completes and the signature check has to find the change.
        HttpServer::Answer tampered = prog;
        tampered.body[100] = 'X';
        // Announces 4000 bytes and sends 600. That is above the 500-byte minimum, so the row tests
        // the broken transfer and not the size limit.
        HttpServer::Answer cutOff = prog;
        cutOff.sendBytes = 600;
        HttpServer::Answer stalled = cutOff;
        stalled.stall = true;
        const QStringList all{CheckPath, ProgramPath, ModulePath};
        const QStringList upToProgram{CheckPath, ProgramPath};

        QTest::newRow("reply 99: nothing downloaded")
            << live << live << v99 << prog << mod << QStringList{Start, UpToDate} << false << false << false
            << QStringList{CheckPath};
        // The reply is compared as it is, without trimming. A line feed or a blank around the 99
        // makes it a different answer, and the downloads go ahead.
        QTest::newRow("reply 99 LF is not 99") << live << live << HttpServer::Answer{200, "99\n"} << prog << mod
                                               << QStringList{Start} << true << true << true << all;
        QTest::newRow("reply ' 99' is not 99") << live << live << HttpServer::Answer{200, " 99"} << prog << mod
                                               << QStringList{Start} << true << true << true << all;
        // The 99 in the body does not count under an error status. The run reports that there is
        // no server and still goes on to the downloads.
        QTest::newRow("check answers an error status") << live << live << HttpServer::Answer{500, "99"} << prog << mod
                                                       << QStringList{NoServer} << true << true << true << all;
        // The check never reaches the test server, so its path is missing from the requests.
        QTest::newRow("no check server: downloads tried all the same")
            << QStringLiteral("http://{dead}") << live << v99 << prog << mod << QStringList{NoServer} << true << true
            << true << QStringList{ProgramPath, ModulePath};
        // With the next row this marks the limit exactly: 499 bytes in all, signature block
        // included, are refused and 500 are accepted. The signature is good in both.
        QTest::newRow("program 499 bytes fails, module still installed")
            << live << live << v100 << HttpServer::Answer{200, signedFile(499)} << mod << QStringList{Start, Failed}
            << true << false << true << all;
        QTest::newRow("program 500 bytes installed") << live << live << v100 << HttpServer::Answer{200, signedFile(500)}
                                                     << mod << QStringList{Start} << true << true << true << all;
        QTest::newRow("program unsigned") << live << live << v100 << HttpServer::Answer{200, QByteArray(4000, 'u')}
                                          << mod << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("program signed with the key sys_set.ini names")
            << live << live << v100 << HttpServer::Answer{200, signedFile(4000, 'p', otherKey_.secretKey)} << mod
            << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("program tampered")
            << live << live << v100 << tampered << mod << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("program older than the installed one")
            << live << live << v100 << HttpServer::Answer{200, signedFile(4000, 'p', {}, QStringLiteral("7"))} << mod
            << QStringList{Start, NotNewer.arg(QStringLiteral("栎栎理财软件"))} << true << false << true << all;
        // 8.0 equals the installed 8, and an equal version is not newer. This program file has no
        // .sig beside it, so the 8 from setup() decides.
        QTest::newRow("program of the installed version")
            << live << live << v100 << HttpServer::Answer{200, signedFile(4000, 'p', {}, QStringLiteral("8.0"))} << mod
            << QStringList{Start, NotNewer.arg(QStringLiteral("栎栎理财软件"))} << true << false << true << all;
        // The signature itself is good, but it names other.dll. In the row after this the mix-up
        // goes the other way, and then the closing line is missing too.
        QTest::newRow("the signed module served as the program")
            << live << live << v100 << mod << mod << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("the signed program served as the module")
            << live << live << v100 << prog << prog << QStringList{Start, Failed} << false << true << false << all;
        // 3928 + 64 + 8 bytes make 4000, so the size is no reason to refuse it. The ending
        // LLUPSIG1 is not the LLUPSIG2 that signed files carry.
        QTest::newRow("old-style trailer (contents only) is unsigned")
            << live << live << v100 << HttpServer::Answer{200, QByteArray(3928, 'o') + QByteArray(64, 's') + "LLUPSIG1"}
            << mod << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("module unsigned: no closing line")
            << live << live << v100 << prog << HttpServer::Answer{200, QByteArray(3000, 'u')}
            << QStringList{Start, Failed} << false << true << false << all;
        // A broken transfer ends the run, unlike a file that arrives whole and is then refused:
        // the module is not requested.
        QTest::newRow("program cut off after 600 bytes: module not tried")
            << live << live << v100 << cutOff << mod << QStringList{Start, Failed} << false << false << false
            << upToProgram;
        // The connection stays open, so it is the one-second limit set in runUntilTransfersEnd()
        // that ends this transfer.
        QTest::newRow("program stalls after 600 bytes: time-out")
            << live << live << v100 << stalled << mod << QStringList{Start, Failed} << false << false << false
            << upToProgram;
        QTest::newRow("program not found: not reported, module not tried")
            << live << live << v100 << HttpServer::Answer{404, "gone"} << mod << QStringList{Start} << false << false
            << false << upToProgram;
        // The third value is sendBytes: 700 of the 3000 announced bytes. The program file arrived
        // before and is still installed.
        QTest::newRow("module cut off") << live << live << v100 << prog << HttpServer::Answer{200, mod.body, 700}
                                        << QStringList{Start, Failed} << false << true << false << all;
        QTest::newRow("ftp address: nothing downloaded, nothing said")
            << live << QStringLiteral("ftp://{live}") << v100 << prog << mod << QStringList{Start} << false << false
            << false << QStringList{CheckPath};
        // The program and the module are each turned down, hence the message twice; the server
        // sees only the version check.
        QTest::newRow("unknown address: said for each file")
            << live << QStringLiteral("gopher://{live}") << v100 << prog << mod
            << QStringList{Start, BadAddress, BadAddress} << false << false << false << QStringList{CheckPath};
        QTest::newRow("address scheme in capitals") << live << QStringLiteral("HTTP://{live}") << v100 << prog << mod
                                                    << QStringList{Start} << true << true << true << all;
    }

    void run() {
        QFETCH(QString, checkBase);
        QFETCH(QString, downloadBase);
        QFETCH(HttpServer::Answer, check);
        QFETCH(HttpServer::Answer, program);
        QFETCH(HttpServer::Answer, module);
        QFETCH(QStringList, messages);
        QFETCH(bool, done);
        QFETCH(bool, programReplaced);
        QFETCH(bool, moduleReplaced);
        QFETCH(QStringList, requested);

        server_->answer(CheckPath, check);
        server_->answer(ProgramPath, program);
        server_->answer(ModulePath, module);
        writeSettings(base(checkBase), base(downloadBase));
        TForm1 form(setup());
        form.show();
        runUntilTransfersEnd(form);
        // Checked before the swap, as the requests are over by now.
        QCOMPARE(server_->paths(), requested);

        const int downloads = int(requested.contains(ProgramPath)) + int(requested.contains(ModulePath));
        // The timer has work only if at least one download ended. Where none did, the run must
        // already be over without a tick.
        const bool anyEnded = form.flow().FinishedDownloads() > 0;
        QCOMPARE(timer(form)->isActive(), anyEnded);
        // Called directly to save the second of waiting; a single tick has to finish everything
        // that arrived and stop the timer.
        if (anyEnded)
            form.flow().swapTick();
        QVERIFY(!timer(form)->isActive());
        QVERIFY(!form.flow().busy());
        QVERIFY(form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isEnabled());

        QCOMPARE(memo(form), memoText(messages, done));
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), programReplaced ? payloadOf(program.body) : OldProgram);
        QCOMPARE(readFile(QStringLiteral("other.dll")), moduleReplaced ? payloadOf(module.body) : OldModule);
        QVERIFY(!QFile::exists(QStringLiteral("栎栎理财软件.tmp")));
        // The module is downloaded as other.tmp, not other.dll.tmp, while the program's temporary
        // name is its full name plus .tmp.
        QVERIFY(!QFile::exists(QStringLiteral("other.tmp")));
        // the two installed files, sys_set.ini, and the signature beside each file put in place
        QCOMPARE(QDir().entryList(QDir::Files).size(), 3 + int(programReplaced) + int(moduleReplaced));
        // With no download the bar must not have moved. Rows that did ask for a file leave it at a
        // value that depends on how far the transfer came.
        if (downloads == 0)
            QCOMPARE(form.findChild<QProgressBar*>(QStringLiteral("g"))->value(), 0);
    }

    // The real timer: one second after the downloads, both files are in place; the program file
    // keeps its execute rights. The requests carry the update server's headers.
    void swapTimerPutsFilesInPlace() {
        const QByteArray program = signedFile(5000, 'p');
        const QByteArray module = signedFile(2000, 'm');
        server_->answer(CheckPath, {200, "9"});
        server_->answer(ProgramPath, {200, program});
        server_->answer(ModulePath, {200, module});
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form(setup());
        form.show();
        runUntilTransfersEnd(form);
        QCOMPARE(form.flow().FinishedDownloads(), 2);
        QVERIFY(timer(form)->isActive());
        // The downloads are over but the second is not: the file still waits under its temporary
        // name.
        QVERIFY(QFile::exists(QStringLiteral("other.tmp")));
        QTRY_VERIFY_WITH_TIMEOUT(!form.flow().busy(), 3000);

        QCOMPARE(memo(form), memoText({Start}, true));
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), payloadOf(program));
        QCOMPARE(readFile(QStringLiteral("other.dll")), payloadOf(module));
        QVERIFY(QFile::permissions(QStringLiteral("栎栎理财软件")) & QFileDevice::ExeOwner);
        auto* g = form.findChild<QProgressBar*>(QStringLiteral("g"));
        // The bar shows the last transfer, the module's, in bytes of the whole download: 2000 with
        // the signature block, not the size of the installed payload.
        QCOMPARE(g->maximum(), module.size());
        QCOMPARE(g->value(), module.size());

        // One request each for the check, the program and the module; a repeated request would
        // show up here.
        QCOMPARE(server_->requests().size(), 3);
        for (const HttpServer::Request& r : server_->requests()) {
            // The server keeps header names in lower case, so they are looked up that way whatever
            // the client wrote.
            QCOMPARE(r.headers.value("accept"), QByteArray("text/html, */*"));
            QCOMPARE(r.headers.value("content-type"), QByteArray("text/html"));
            QCOMPARE(r.headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        }

        // A second press starts a fresh run.
        server_->answer(CheckPath, {200, "99"});
        runUntilTransfersEnd(form);
        // The count of 2 from the first run is reset by the new one.
        QCOMPARE(form.flow().FinishedDownloads(), 0);
        // The memo is not cleared between runs; the second run's messages follow the first run's
        // closing line.
        const QString afterSecond =
            memoText({Start}, true) + QStringLiteral("\n\r\n\r") + Start + QStringLiteral("\n\r\n\r") + UpToDate;
        QCOMPARE(memo(form), afterSecond);

        // A replay: the server calls the same release newer again. Both files download, nothing
        // changes on disk, and the run says there was nothing to update, not "升级完成".
        const auto inode = [](const char* name) {
            // Replacing a file by renaming another over it gives the name a new inode, even when
            // the contents are equal. Comparing the numbers therefore shows whether the file was
            // swapped, which comparing the bytes cannot.
            struct stat st {};
            return ::stat(name, &st) == 0 ? st.st_ino : ino_t(0);
        };
        // Taken after the first update, so these are the installed files the replay must leave
        // alone.
        const ino_t programInode = inode("栎栎理财软件");
        const ino_t moduleInode = inode("other.dll");
        server_->answer(CheckPath, {200, "9"});
        runUntilTransfersEnd(form);
        QCOMPARE(form.flow().FinishedDownloads(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!form.flow().busy(), 3000);
        // Here the up-to-date text takes the place of the closing line, after a plain CR LF, and
        // not that of a message.
        QCOMPARE(memo(form), afterSecond + QStringLiteral("\n\r\n\r") + Start + QStringLiteral("\r\n") + UpToDate);
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), payloadOf(program));
        QCOMPARE(inode("栎栎理财软件"), programInode);
        QCOMPARE(inode("other.dll"), moduleInode);
    }

    // A tick that comes while the module still downloads handles the program file alone; the
    // module's end starts the timer again.
    void tickBetweenTheTwoDownloads() {
        const QByteArray program = signedFile(900, 'p');
        HttpServer::Answer module{200, signedFile(900, 'm')};
        // Keeps the module's request open until release(), which leaves as much time as needed for
        // a tick in between.
        module.held = true;
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, program});
        server_->answer(ModulePath, module);
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form(setup());
        form.show();
        // Pressed directly, since runUntilTransfersEnd() would wait for the held module and run
        // into its time limit.
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        // The third request is the module's. The files are fetched one after the other, so the
        // program file has fully arrived by then.
        QTRY_COMPARE(server_->paths().size(), 3);
        QCOMPARE(form.flow().FinishedDownloads(), 1);
        form.flow().swapTick();
        // Nothing else is ready, so the timer rests, yet the run stays busy because the module is
        // still to come.
        QVERIFY(!timer(form)->isActive());
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), payloadOf(program));
        QVERIFY(form.flow().busy());

        server_->release(ModulePath);
        QTRY_COMPARE(form.flow().FinishedDownloads(), 2);
        QVERIFY(timer(form)->isActive());
        form.flow().swapTick();
        // The second tick deals with the module alone, and the closing line appears once, after
        // both.
        QCOMPARE(readFile(QStringLiteral("other.dll")), payloadOf(module.body));
        QCOMPARE(memo(form), memoText({Start}, true));
        QVERIFY(!form.flow().busy());
    }

    // Closing the window mid-run: neither the half-received module nor the program file that was
    // never checked stays behind under its temporary name.
    void closingMidRunLeavesNoTemporaryFile() {
        // Announces 900 bytes, sends 600 and then falls silent, so the window is closed while the
        // transfer is still open.
        HttpServer::Answer module{200, signedFile(900, 'm'), 600};
        module.stall = true;
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, signedFile(900, 'p')});
        server_->answer(ModulePath, module);
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        {
            // The window lives in a block of its own: its destructor has to do the clearing up,
            // and the checks after the block see the result.
            TForm1 form(setup());
            form.show();
            QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            // 600 on the bar means that the module's first part has arrived and been counted.
            QTRY_COMPARE(form.findChild<QProgressBar*>(QStringLiteral("g"))->value(), 600);
            QVERIFY(QFile::exists(QStringLiteral("other.tmp")));
            // The program file is complete but no tick has handled it yet, so it too waits
            // unchecked under its temporary name.
            QVERIFY(QFile::exists(QStringLiteral("栎栎理财软件.tmp")));
        }
        QVERIFY(!QFile::exists(QStringLiteral("栎栎理财软件.tmp")));
        QVERIFY(!QFile::exists(QStringLiteral("other.tmp")));
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), OldProgram);
        QCOMPARE(readFile(QStringLiteral("other.dll")), OldModule);
    }

    // An installed file that cannot be replaced (here a folder in its place) is reported in words
    // of its own; the temporary file goes, the installed one stays, the other file is unaffected.
    void installedFileCannotBeReplaced_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("done");
        // A blocked program file still gets the closing line, since the module after it went in; a
        // blocked module does not.
        QTest::newRow("program file") << QStringLiteral("栎栎理财软件") << true;
        QTest::newRow("tools module") << QStringLiteral("other.dll") << false;
    }
    void installedFileCannotBeReplaced() {
        QFETCH(QString, blocked);
        QFETCH(bool, done);
        QFile::remove(blocked);
        // The subfolder keeps the folder from being empty, so it can neither be replaced by a
        // rename nor removed like an empty directory.
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, signedFile(800, 'p')});
        server_->answer(ModulePath, {200, signedFile(800, 'm')});
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form(setup());
        form.show();
        runUntilTransfersEnd(form);
        form.flow().swapTick();

        const QString said =
            QStringLiteral("升级失败：无法替换 %1，它可能正在运行或没有写入权限，原文件保持不变。").arg(blocked);
        QCOMPARE(memo(form), memoText({Start, said}, done));
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
        QVERIFY(!QFile::exists(QStringLiteral("栎栎理财软件.tmp")));
        QVERIFY(!QFile::exists(QStringLiteral("other.tmp")));
    }

    // A transfer of unknown size shows a busy bar while it runs; as a cut connection could not be
    // told from its end, it is refused and nothing is installed.
    void gaugeWithoutKnownSize() {
        HttpServer::Answer module{200, signedFile(1200, 'm')};
        // Without Content-Length the end of the connection is the only sign that the body is over.
        module.withLength = false;
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, signedFile(800, 'p')});
        server_->answer(ModulePath, module);
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form(setup());
        form.show();
        auto* g = form.findChild<QProgressBar*>(QStringLiteral("g"));
        QList<int> maximumWhileRunning;
        // Notes the bar's maximum at each progress report, since the bar's state after the run
        // would not show what it was during the program's download.
        connect(&form.flow(), &UpdateFlow::work, this, [&] { maximumWhileRunning << g->maximum(); });
        runUntilTransfersEnd(form);
        // 800 is the announced size of the program file, so its transfer had a normal bar.
        QVERIFY(maximumWhileRunning.contains(800));
        // A QProgressBar whose minimum and maximum are both 0 shows the busy indicator.
        QCOMPARE(maximumWhileRunning.last(), 0); // busy bar for the module
        form.flow().swapTick();
        QCOMPARE(readFile(QStringLiteral("other.dll")), OldModule);
        QVERIFY(memo(form).contains(Failed));
    }

    // A download larger than the cap is refused while it arrives, announced or not.
    void oversizedDownloadIsRefused() {
        // Announced, the 20000 bytes can be refused from the header alone. Without a length the
        // limit of 4096 has to be found by counting what arrives.
        for (const bool withLength : {true, false}) {
            HttpServer::Answer big{200, QByteArray(20000, 'x')};
            big.withLength = withLength;
            server_->answer(ProgramPath, big);
            HttpClient http(QStringLiteral("IdHTTP1"));
            // Used without a window or a flow, so the limit can be set low and the progress
            // watched directly.
            FileDownload download;
            download.setMaxBytes(4096);
            qint64 mostWritten = 0;
            connect(&download, &FileDownload::work, this, [&](qint64 n) { mostWritten = std::max(mostWritten, n); });
            // Empty until the download reports its end, which makes "not finished yet" different
            // from every outcome.
            std::optional<FileDownload::Outcome> outcome;
            connect(&download, &FileDownload::finished, this, [&](FileDownload::Outcome o) { outcome = o; });
            QVERIFY(download.start(http, QUrl(QStringLiteral("http://") + server_->address() + ProgramPath),
                                   QStringLiteral("big.tmp")));
            QTRY_VERIFY(outcome.has_value());
            QVERIFY(*outcome != FileDownload::Outcome::Completed);
            // The limit must hold for what was written along the way too, not just for the final
            // result.
            QVERIFY(mostWritten <= 4096);
            QVERIFY(!QFile::exists(QStringLiteral("big.tmp")));
        }
    }

    // The temporary file cannot be created (a folder in its place): said, and nothing requested.
    void temporaryFileCannotBeWritten() {
        // A folder with something in it under the temporary name: it cannot be opened as a file,
        // nor cleared away like an old leftover.
        QVERIFY(QDir().mkpath(QStringLiteral("栎栎理财软件.tmp/inside")));
        server_->answer(CheckPath, {200, "1"});
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form(setup());
        form.show();
        runUntilTransfersEnd(form);
        QVERIFY(!form.flow().busy());
        QCOMPARE(memo(form),
                 memoText({Start, QStringLiteral(
                                      "升级失败：无法在程序文件夹中写入临时文件 栎栎理财软件.tmp，请检查写入权限。")},
                          false));
        // The file is created before the request is sent, so neither the program nor the module is
        // asked for.
        QCOMPARE(server_->paths(), QStringList{CheckPath});
    }

    // The server announces 3072 bytes of the program file and closes the connection after 1,000.
    // Repeated, because a fault here came and went: every time the update fails, nothing is
    // installed, the module is not even asked for, and no second request made behind our back
    // turns the broken transfer into a complete one.
    void brokenOffProgramNeverCountsAsComplete() {
        for (int round = 0; round < 20; ++round) {
            HttpServer::Answer program{200, signedFile(3072, 'p'), 1000};
            // Odd rounds send head, bytes and close in one go, so the client finds the data and
            // the end together; even rounds let them arrive through the event loop. Ten rounds of
            // each.
            program.burst = round % 2 == 1;
            // A new server each round, so paths() holds this round's requests alone. It is built
            // before the old one goes, which gives it a different port.
            server_ = std::make_unique<HttpServer>();
            server_->answer(CheckPath, {200, "100"});
            server_->answer(ProgramPath, program);
            server_->answer(ModulePath, {200, signedFile(3000, 'm')});
            writeSettings(QStringLiteral("http://") + server_->address(),
                          QStringLiteral("http://") + server_->address());
            TForm1 form(setup());
            form.show();
            runUntilTransfersEnd(form);
            QVERIFY2(!server_->paths().contains(ModulePath), qPrintable(server_->paths().join(QLatin1Char(' '))));
            // Ticks if the broken transfer was counted as ended, so the memo and the files are
            // checked in their final state either way.
            if (form.flow().FinishedDownloads() > 0)
                form.flow().swapTick();
            QCOMPARE(memo(form), memoText({Start, Failed}, false));
            QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), OldProgram);
            QCOMPARE(readFile(QStringLiteral("other.dll")), OldModule);
            QVERIFY(!QFile::exists(QStringLiteral("栎栎理财软件.tmp")));
            // A signature here would mean that the broken file got as far as being installed.
            QVERIFY(!QFile::exists(QStringLiteral("栎栎理财软件.sig")));
        }
    }

    // The updater works in the folder it is given (its own), whatever the working directory holds:
    // settings there are not read and nothing there is replaced.
    void workingDirectoryIsNotUsed() {
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        // A decoy that leads to a dead port. If it were read, the memo would report that there is
        // no server and the comparison below would fail.
        writeFile(QStringLiteral("sys_set.ini"),
                  QStringLiteral("[Update]\r\nUpdateCheckServer=http://127.0.0.1:%1\r\n").arg(deadPort()).toUtf8());
        writeFile(QStringLiteral("other.dll"), "planted");
        const QByteArray program = signedFile(900, 'p');
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, program});
        server_->answer(ModulePath, {200, signedFile(900, 'm')});
        // The real settings, written by full path because the working directory is now elsewhere.
        // %1 stands twice and both take the same address.
        writeFile(dir_->filePath(QStringLiteral("sys_set.ini")),
                  QStringLiteral("[Update]\r\nUpdateCheckServer=http://%1\r\nUpdateDownloadServer=http://%1\r\n")
                      .arg(server_->address())
                      .toUtf8());
        TForm1 form(setup());
        runUntilTransfersEnd(form);
        form.flow().swapTick();
        QCOMPARE(memo(form), memoText({Start}, true));
        QCOMPARE(readFile(dir_->filePath(QStringLiteral("栎栎理财软件"))), payloadOf(program));
        QCOMPARE(readFile(QStringLiteral("other.dll")), QByteArray("planted"));
        // The decoy settings and the planted module: no temporary file or signature was written
        // here.
        QCOMPARE(QDir().entryList(QDir::Files).size(), 2);
    }

    // Links planted at the download names and beside the installed files are removed, never
    // written through; what they point to stays as it was.
    void plantedLinksAreNotFollowed() {
        QTemporaryDir outside;
        const QString victim = QDir(outside.path()).filePath(QStringLiteral("victim"));
        writeFile(victim, "victim");
        // Two links stand where the downloads are written and two where the signatures go, all
        // pointing to the same file outside the folder.
        for (const char* name : {"栎栎理财软件.tmp", "other.tmp", "栎栎理财软件.sig", "other.dll.sig"})
            QVERIFY(QFile::link(victim, QString::fromUtf8(name)));
        const QByteArray program = signedFile(900, 'p');
        const QByteArray module = signedFile(900, 'm');
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, program});
        server_->answer(ModulePath, {200, module});
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form(setup());
        runUntilTransfersEnd(form);
        form.flow().swapTick();
        // The links do not stop the update either; both files are installed as usual.
        QCOMPARE(memo(form), memoText({Start}, true));
        QCOMPARE(readFile(victim), QByteArray("victim"));
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), payloadOf(program));
        QCOMPARE(readFile(QStringLiteral("other.dll")), payloadOf(module));
        // A real file has taken the link's place. Writing through the link would have put the
        // signature into the victim.
        QVERIFY(!QFileInfo(QStringLiteral("other.dll.sig")).isSymLink());
    }

    // Run from a folder it cannot write to (an installed copy; here a "folder" no file can be
    // created in, which holds even for root), the updater says so at once and does not start.
    void readOnlyProgramFolder() {
        writeFile(QStringLiteral("plain-file"), "x");
        UpdaterSetup s = setup();
        // No path below a plain file can be created, even by root, whereas root would get past a
        // folder that merely lacks the write permission.
        s.folder = dir_->filePath(QStringLiteral("plain-file"));
        TForm1 form(s);
        QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isEnabled());
        QCOMPARE(memo(form),
                 memoText({QStringLiteral("软件所在的文件夹 %1 不能写入（例如由系统安装的软件），无法在这里升级。"
                                          "请用安装它的方式（如系统的软件包管理器）升级。")
                               .arg(QDir::toNativeSeparators(s.folder))},
                          false));
        // Goes around the disabled button: the flow itself must refuse to start, and the server
        // must not see even the version check.
        form.flow().start();
        QVERIFY(!form.flow().busy());
        QVERIFY(server_->requests().isEmpty());
    }
};

// The windows need a QApplication, which QTEST_MAIN creates before the test object when Qt Widgets
// is in use.
QTEST_MAIN(TestUpdateWindow)
#include "test_updatewindow.moc"
