// The updater's window against a small HTTP server on 127.0.0.1, in a temporary working directory.
#include "httpclient.h"
#include "httpserver.h"
#include "messagememo.h"
#include "signature.h"
#include "tform1.h"
#include "updateflow.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace updater;

namespace {

const QString Welcome = QStringLiteral("欢迎使用栎栎家庭理财软件在线升级工具!!!");
const QString Start = QStringLiteral("开始升级，请不要断开网络。");
const QString NoServer = QStringLiteral("对不起，无法连接到服务器。");
const QString UpToDate = QStringLiteral("你已是最新版本，无须升级。");
const QString BadAddress = QStringLiteral("不可识别的地址！");
const QString Failed = QStringLiteral("升级失败，请检测网络！");
const QString Done = QStringLiteral("升级完成。。。。");

const QString CheckPath = QStringLiteral("/zy_new/var_zy.asp");
const QString ProgramPath = QStringLiteral("/zy_new/栎栎理财软件.exe");
const QString ModulePath = QStringLiteral("/zy_new/other.dll");

const QByteArray OldProgram = "old program";
const QByteArray OldModule = "old module";

// The memo after a run: the welcome text, each message after LF CR LF CR, and the closing line.
QString memoText(const QStringList& messages, bool done) {
    QString t = Welcome;
    for (const QString& m : messages)
        t += QStringLiteral("\n\r\n\r") + m;
    if (done)
        t += QStringLiteral("\r\n") + Done;
    return t;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

} // namespace

class TestUpdateWindow : public QObject {
    Q_OBJECT

    sig::KeyPair key_ = sig::generateKeyPair();
    sig::KeyPair otherKey_ = sig::generateKeyPair();
    QString originalDir_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HttpServer> server_;

    // A signed file of `totalBytes` bytes, trailer included; the payload is distinct per `tag`.
    QByteArray signedFile(int totalBytes, char tag = 'p', const QByteArray& secret = {}) const {
        QByteArray payload(totalBytes - sig::TrailerBytes, tag);
        payload.prepend(QByteArray("build ") + tag);
        payload.truncate(totalBytes - sig::TrailerBytes);
        return sig::sign(payload, secret.isEmpty() ? key_.secretKey : secret);
    }
    static QByteArray payloadOf(const QByteArray& signedFile) { return signedFile.chopped(sig::TrailerBytes); }

    void writeSettings(const QString& check, const QString& download) {
        writeFile(
            QStringLiteral("sys_set.ini"),
            QStringLiteral("[Main_set]\r\nz_3=2\r\n[update]\r\nupdatecheckserver=%1\r\nUpdateDownloadServer=%2\r\n"
                           "UpdatePublisherKey=%3\r\n")
                .arg(check, download, QString::fromLatin1(key_.publicKey.toHex()))
                .toUtf8());
    }
    // "{live}" and "{dead}" stand for the test server and a port that refuses connections.
    QString base(QString pattern) const {
        return pattern.replace(QLatin1String("{live}"), server_->address())
            .replace(QLatin1String("{dead}"), QStringLiteral("127.0.0.1:%1").arg(deadPort()));
    }

    // Presses "升级" and waits until the version check and the downloads are over.
    void runUntilTransfersEnd(TForm1& form) {
        form.flow().downloadClient().setTransferTimeout(1000);
        form.flow().checkClient().setTransferTimeout(1000);
        auto* button = form.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!form.flow().transferring(), 5000);
    }
    static QString memo(TForm1& form) { return form.findChild<MessageMemo*>(QStringLiteral("Memo1"))->text(); }
    static QTimer* timer(TForm1& form) { return form.findChild<QTimer*>(QStringLiteral("Timer1")); }

private slots:
    void init() {
        originalDir_ = QDir::currentPath();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(dir_->path()));
        server_ = std::make_unique<HttpServer>();
        writeFile(QStringLiteral("栎栎理财软件"), OldProgram);
        QFile::setPermissions(QStringLiteral("栎栎理财软件"), QFile::permissions(QStringLiteral("栎栎理财软件")) |
                                                                  QFileDevice::ExeOwner | QFileDevice::ExeUser);
        writeFile(QStringLiteral("other.dll"), OldModule);
    }
    void cleanup() {
        server_.reset();
        QDir::setCurrent(originalDir_);
        dir_.reset();
    }

    void windowAsDescribed() {
        TForm1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("栎栎家庭理财软件自动升级工具"));
        QCOMPARE(form.size(), QSize(496, 283));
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
        QVERIFY(!timer(form)->isActive());
        QCOMPARE(timer(form)->interval(), 1000);
    }

    // One row per shape of a run; every row ends with one tick of the swap timer, so the rows
    // where both files arrive also show that both are handled in one tick, the program file first.
    void run_data() {
        QTest::addColumn<QString>("checkBase");
        QTest::addColumn<QString>("downloadBase");
        QTest::addColumn<HttpServer::Answer>("check");
        QTest::addColumn<HttpServer::Answer>("program");
        QTest::addColumn<HttpServer::Answer>("module");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("programReplaced");
        QTest::addColumn<bool>("moduleReplaced");
        QTest::addColumn<QStringList>("requested");

        const QString live = QStringLiteral("http://{live}");
        const HttpServer::Answer v99{200, "99"};
        const HttpServer::Answer v100{200, "100"};
        const HttpServer::Answer prog{200, signedFile(4000, 'p')};
        const HttpServer::Answer mod{200, signedFile(3000, 'm')};
        HttpServer::Answer tampered = prog;
        tampered.body[100] = 'X';
        HttpServer::Answer cutOff = prog;
        cutOff.sendBytes = 600;
        HttpServer::Answer stalled = cutOff;
        stalled.stall = true;
        const QStringList all{CheckPath, ProgramPath, ModulePath};
        const QStringList upToProgram{CheckPath, ProgramPath};

        QTest::newRow("reply 99: nothing downloaded")
            << live << live << v99 << prog << mod << QStringList{Start, UpToDate} << false << false << false
            << QStringList{CheckPath};
        QTest::newRow("reply 99 LF is not 99") << live << live << HttpServer::Answer{200, "99\n"} << prog << mod
                                               << QStringList{Start} << true << true << true << all;
        QTest::newRow("reply ' 99' is not 99") << live << live << HttpServer::Answer{200, " 99"} << prog << mod
                                               << QStringList{Start} << true << true << true << all;
        QTest::newRow("check answers an error status") << live << live << HttpServer::Answer{500, "99"} << prog << mod
                                                       << QStringList{NoServer} << true << true << true << all;
        QTest::newRow("no check server: downloads tried all the same")
            << QStringLiteral("http://{dead}") << live << v99 << prog << mod << QStringList{NoServer} << true << true
            << true << QStringList{ProgramPath, ModulePath};
        QTest::newRow("program 499 bytes fails, module still installed")
            << live << live << v100 << HttpServer::Answer{200, signedFile(499)} << mod << QStringList{Start, Failed}
            << true << false << true << all;
        QTest::newRow("program 500 bytes installed") << live << live << v100 << HttpServer::Answer{200, signedFile(500)}
                                                     << mod << QStringList{Start} << true << true << true << all;
        QTest::newRow("program unsigned") << live << live << v100 << HttpServer::Answer{200, QByteArray(4000, 'u')}
                                          << mod << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("program signed with another key")
            << live << live << v100 << HttpServer::Answer{200, signedFile(4000, 'p', otherKey_.secretKey)} << mod
            << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("program tampered")
            << live << live << v100 << tampered << mod << QStringList{Start, Failed} << true << false << true << all;
        QTest::newRow("module unsigned: no closing line")
            << live << live << v100 << prog << HttpServer::Answer{200, QByteArray(3000, 'u')}
            << QStringList{Start, Failed} << false << true << false << all;
        QTest::newRow("program cut off after 600 bytes: module not tried")
            << live << live << v100 << cutOff << mod << QStringList{Start, Failed} << false << false << false
            << upToProgram;
        QTest::newRow("program stalls after 600 bytes: time-out")
            << live << live << v100 << stalled << mod << QStringList{Start, Failed} << false << false << false
            << upToProgram;
        QTest::newRow("program not found: not reported, module not tried")
            << live << live << v100 << HttpServer::Answer{404, "gone"} << mod << QStringList{Start} << false << false
            << false << upToProgram;
        QTest::newRow("module cut off") << live << live << v100 << prog << HttpServer::Answer{200, mod.body, 700}
                                        << QStringList{Start, Failed} << false << true << false << all;
        QTest::newRow("ftp address: nothing downloaded, nothing said")
            << live << QStringLiteral("ftp://{live}") << v100 << prog << mod << QStringList{Start} << false << false
            << false << QStringList{CheckPath};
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
        TForm1 form;
        form.show();
        runUntilTransfersEnd(form);
        QCOMPARE(server_->paths(), requested);

        const int downloads = int(requested.contains(ProgramPath)) + int(requested.contains(ModulePath));
        const bool anyEnded = form.flow().FinishedDownloads() > 0;
        QCOMPARE(timer(form)->isActive(), anyEnded);
        if (anyEnded)
            form.flow().Timer1Timer();
        QVERIFY(!timer(form)->isActive());
        QVERIFY(!form.flow().busy());
        QVERIFY(form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isEnabled());

        QCOMPARE(memo(form), memoText(messages, done));
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), programReplaced ? payloadOf(program.body) : OldProgram);
        QCOMPARE(readFile(QStringLiteral("other.dll")), moduleReplaced ? payloadOf(module.body) : OldModule);
        QVERIFY(!QFile::exists(QStringLiteral("栎栎理财软件.tmp")));
        QVERIFY(!QFile::exists(QStringLiteral("other.tmp")));
        QCOMPARE(QDir().entryList(QDir::Files).size(), 3); // the two installed files and sys_set.ini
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
        TForm1 form;
        form.show();
        runUntilTransfersEnd(form);
        QCOMPARE(form.flow().FinishedDownloads(), 2);
        QVERIFY(timer(form)->isActive());
        QVERIFY(QFile::exists(QStringLiteral("other.tmp")));
        QTRY_VERIFY_WITH_TIMEOUT(!form.flow().busy(), 3000);

        QCOMPARE(memo(form), memoText({Start}, true));
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), payloadOf(program));
        QCOMPARE(readFile(QStringLiteral("other.dll")), payloadOf(module));
        QVERIFY(QFile::permissions(QStringLiteral("栎栎理财软件")) & QFileDevice::ExeOwner);
        auto* g = form.findChild<QProgressBar*>(QStringLiteral("g"));
        QCOMPARE(g->maximum(), module.size());
        QCOMPARE(g->value(), module.size());

        QCOMPARE(server_->requests().size(), 3);
        for (const HttpServer::Request& r : server_->requests()) {
            QCOMPARE(r.headers.value("accept"), QByteArray("text/html, */*"));
            QCOMPARE(r.headers.value("content-type"), QByteArray("text/html"));
            QCOMPARE(r.headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        }

        // A second press starts a fresh run.
        server_->answer(CheckPath, {200, "99"});
        runUntilTransfersEnd(form);
        QCOMPARE(form.flow().FinishedDownloads(), 0);
        QCOMPARE(memo(form),
                 memoText({Start}, true) + QStringLiteral("\n\r\n\r") + Start + QStringLiteral("\n\r\n\r") + UpToDate);
    }

    // A tick that comes while the module still downloads handles the program file alone; the
    // module's end starts the timer again.
    void tickBetweenTheTwoDownloads() {
        const QByteArray program = signedFile(900, 'p');
        HttpServer::Answer module{200, signedFile(900, 'm')};
        module.held = true;
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, program});
        server_->answer(ModulePath, module);
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form;
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QTRY_COMPARE(server_->paths().size(), 3);
        QCOMPARE(form.flow().FinishedDownloads(), 1);
        form.flow().Timer1Timer();
        QVERIFY(!timer(form)->isActive());
        QCOMPARE(readFile(QStringLiteral("栎栎理财软件")), payloadOf(program));
        QVERIFY(form.flow().busy());

        server_->release(ModulePath);
        QTRY_COMPARE(form.flow().FinishedDownloads(), 2);
        QVERIFY(timer(form)->isActive());
        form.flow().Timer1Timer();
        QCOMPARE(readFile(QStringLiteral("other.dll")), payloadOf(module.body));
        QCOMPARE(memo(form), memoText({Start}, true));
        QVERIFY(!form.flow().busy());
    }

    // Closing the window mid-run: neither the half-received module nor the program file that was
    // never checked stays behind under its temporary name.
    void closingMidRunLeavesNoTemporaryFile() {
        HttpServer::Answer module{200, signedFile(900, 'm'), 600};
        module.stall = true;
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, signedFile(900, 'p')});
        server_->answer(ModulePath, module);
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        {
            TForm1 form;
            form.show();
            QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            QTRY_COMPARE(form.findChild<QProgressBar*>(QStringLiteral("g"))->value(), 600);
            QVERIFY(QFile::exists(QStringLiteral("other.tmp")));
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
        QTest::newRow("program file") << QStringLiteral("栎栎理财软件") << true;
        QTest::newRow("tools module") << QStringLiteral("other.dll") << false;
    }
    void installedFileCannotBeReplaced() {
        QFETCH(QString, blocked);
        QFETCH(bool, done);
        QFile::remove(blocked);
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, signedFile(800, 'p')});
        server_->answer(ModulePath, {200, signedFile(800, 'm')});
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form;
        form.show();
        runUntilTransfersEnd(form);
        form.flow().Timer1Timer();

        const QString said =
            QStringLiteral("升级失败：无法替换 %1，它可能正在运行或没有写入权限，原文件保持不变。").arg(blocked);
        QCOMPARE(memo(form), memoText({Start, said}, done));
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
        QVERIFY(!QFile::exists(QStringLiteral("栎栎理财软件.tmp")));
        QVERIFY(!QFile::exists(QStringLiteral("other.tmp")));
    }

    // A transfer of unknown size shows a busy bar while it runs and a full one when it completes.
    void gaugeWithoutKnownSize() {
        HttpServer::Answer module{200, signedFile(1200, 'm')};
        module.withLength = false;
        server_->answer(CheckPath, {200, "1"});
        server_->answer(ProgramPath, {200, signedFile(800, 'p')});
        server_->answer(ModulePath, module);
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form;
        form.show();
        auto* g = form.findChild<QProgressBar*>(QStringLiteral("g"));
        QList<int> maximumWhileRunning;
        connect(&form.flow(), &UpdateFlow::work, this, [&] { maximumWhileRunning << g->maximum(); });
        runUntilTransfersEnd(form);
        QVERIFY(maximumWhileRunning.contains(800));
        QCOMPARE(maximumWhileRunning.last(), 0); // busy bar for the module
        QVERIFY(g->maximum() > 0);
        QCOMPARE(g->value(), g->maximum());
        form.flow().Timer1Timer();
        QCOMPARE(readFile(QStringLiteral("other.dll")), payloadOf(module.body));
    }

    // The temporary file cannot be created (a folder in its place): said, and nothing requested.
    void temporaryFileCannotBeWritten() {
        QVERIFY(QDir().mkpath(QStringLiteral("栎栎理财软件.tmp/inside")));
        server_->answer(CheckPath, {200, "1"});
        writeSettings(QStringLiteral("http://") + server_->address(), QStringLiteral("http://") + server_->address());
        TForm1 form;
        form.show();
        runUntilTransfersEnd(form);
        QVERIFY(!form.flow().busy());
        QCOMPARE(memo(form),
                 memoText({Start, QStringLiteral(
                                      "升级失败：无法在程序文件夹中写入临时文件 栎栎理财软件.tmp，请检查写入权限。")},
                          false));
        QCOMPARE(server_->paths(), QStringList{CheckPath});
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "test_updatewindow.moc"
