/*
 * Exercises the version check at three depths: the bare comparison of a reply, a request to a
 * local stub server, and the help menu command that acts on the result. Each slot with a _data
 * partner runs once per row of that partner's table. The stub's status, body and silence are set
 * before the call under test, and its last request is read afterwards. In the menu test the
 * settings carry the stub's address to the check, while a recorded program start, the window's
 * visibility and the recorded messages show which way it went.
 */
#include "httpstub.h"
#include "msgrecorder.h"
#include "testdb.h"

#include "shell/helpmenu.h"
#include "shell/updatestart.h"
#include "shell/versioncheck.h"
#include "store/appsettings.h"
#include "trust/signature.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QMenu>
#include <QTest>

using shell::VersionCheck;

// Qt Test keeps table cells as QVariant, so the enum must be a known metatype before addColumn and
// QFETCH can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(shell::VersionCheck)

class TestVersionCheck : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the rule as a byte-by-byte comparison against "8", not a numeric one. "10" is
    // not newer because '1' sorts before '8', while "80" is newer because it starts with "8" and
    // is longer. An empty reply sorts before everything, so it is never newer.
    void comparesAsByteStrings_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("newer");
        QTest::newRow("9") << QByteArray("9") << true;
        QTest::newRow("8") << QByteArray("8") << false;
        QTest::newRow("10 sorts before 8") << QByteArray("10") << false;
        QTest::newRow("80") << QByteArray("80") << true;
        QTest::newRow("7") << QByteArray("7") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The line end has to be dropped before comparing: left in place, "8\r\n" would be longer
        // than "8" and count as newer.
        QTest::newRow("8 with line end") << QByteArray("8\r\n") << false;
        QTest::newRow("9 with line end") << QByteArray("9\n") << true;
    }
    void comparesAsByteStrings() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, newer);
        QCOMPARE(shell::replyIsNewer(reply), newer);
    }

    void talksToTheServer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<VersionCheck>("expected");
        QTest::newRow("9") << 200 << QByteArray("9") << VersionCheck::Newer;
        QTest::newRow("8") << 200 << QByteArray("8") << VersionCheck::Latest;
        QTest::newRow("10") << 200 << QByteArray("10") << VersionCheck::Latest;
        // The error rows carry the body "9", which would mean Newer with status 200, so they show
        // that the status is judged before the body.
        QTest::newRow("error status") << 500 << QByteArray("9") << VersionCheck::Unreachable;
        QTest::newRow("not found") << 404 << QByteArray("9") << VersionCheck::Unreachable;
    }
    void talksToTheServer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(VersionCheck, expected);
        HttpStub server;
        server.status = status;
        server.body = body;
        QCOMPARE(shell::checkVersion(QUrl(server.url()), 2000), expected);
        // The request line and both headers are compared as exact text, so a change to the path or
        // to either header in the checking code fails here even when the answer is read correctly.
        QVERIFY(server.lastRequest.startsWith("GET /zy_new/var.asp HTTP/1.1"));
        QVERIFY(server.lastRequest.contains("Accept: text/html, */*\r\n"));
        QVERIFY(server.lastRequest.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    }

    void noServerIsUnreachable() {
        // The stub picks a port and is destroyed at the end of the inner block, which leaves a
        // port number that nobody listens on. The number is copied out first because it is needed
        // after the stub is gone.
        quint16 port;
        {
            HttpStub gone;
            port = gone.serverPort();
        }
        QCOMPARE(shell::checkVersion(QUrl(QStringLiteral("http://127.0.0.1:%1/v").arg(port)), 2000),
                 VersionCheck::Unreachable);
    }

    void silentServerRunsIntoTheTimeout() {
        HttpStub server;
        server.silent = true;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(shell::checkVersion(QUrl(server.url()), 300), VersionCheck::Unreachable);
        // The call is given 300 ms; the bound of 3000 ms leaves room for a slow machine but still
        // catches a wait that ignores the timeout.
        QVERIFY(clock.elapsed() < 3000);
    }

    // "在线升级" from the help menu: a newer version starts the update program and closes the
    // window; otherwise one of the two messages.
    void helpMenuActsOnTheAnswer_data() {
        // An empty message marks the row where the update program must start. The silent row has
        // the body "9", so it would count as newer if the check did not give up waiting.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer") << 200 << QByteArray("9") << false << QString();
        QTest::newRow("latest") << 200 << QByteArray("8") << false << QStringLiteral("当前版本已经是最新版，无需更新");
        QTest::newRow("error") << 503 << QByteArray() << false << QStringLiteral("无法连接到服务器");
        QTest::newRow("silent") << 200 << QByteArray("9") << true << QStringLiteral("无法连接到服务器");
    }
    void helpMenuActsOnTheAnswer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        TestDb t;
        HttpStub server;
        server.status = status;
        server.body = body;
        server.silent = silent;
        const QString section = QLatin1String(store::appsettings::Section);
        t.settings().writeText(QStringLiteral("UpdateCheckUrl"), server.url(), section);
        // The short timeout keeps the silent row from holding up the run.
        t.settings().writeInt(QStringLiteral("UpdateCheckTimeout"), 300, section);
        QStringList started;
        ui::AppContext ctx(t.db(), t.settings());
        // Replaces the real program start, so the path is noted and nothing is executed.
        ctx.outside.startProgram = [&](const QString& program, const QString&) { started << program; };
        MsgRecorder rec;
        QWidget window;
        // The window must be visible beforehand, or the later check that it was closed would prove
        // nothing.
        window.show();
        QTemporaryDir programDir;
        const auto key = trust::sig::generateKeyPair();
        const QString program = QDir(programDir.path()).filePath(QStringLiteral("update"));
        // Writes the program and, beside it, its ".sig" file, made over the same bytes with the
        // name "update", the version "8" and the secret key. The menu gets the matching public key
        // below. Each file is closed at the end of its round, so both are complete on disk before
        // the check runs.
        for (const auto& [path, data] : {std::pair{program, QByteArray("#!/bin/sh\n")},
                                         std::pair{program + QStringLiteral(".sig"),
                                                   trust::sig::makeTrailer("#!/bin/sh\n", QStringLiteral("update"),
                                                                           QStringLiteral("8"), key.secretKey)}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
        shell::HelpMenu menu(ctx, shell::ProgramFiles{programDir.path(), key.publicKey}, &window);
        QCOMPARE(menu.menu()->actions().size(), 5); // three items, separated by lines
        menu.checkForUpdate();
        if (message.isEmpty()) {
            QCOMPARE(started.size(), 1);
            QCOMPARE(started.first(), program); // beside the program, never the data
            QVERIFY(!window.isVisible());
            QVERIFY(rec.shown.isEmpty());
        } else {
            QVERIFY(started.isEmpty());
            QVERIFY(window.isVisible());
            QCOMPARE(rec.shown, QStringList{message});
        }
    }
};

// The menu test creates widgets, so this needs the main function that sets up a full application
// object. The .moc include is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestVersionCheck)
#include "test_versioncheck.moc"
