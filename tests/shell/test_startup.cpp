#include "msgrecorder.h"

#include "shell/login.h"
#include "shell/startup.h"
#include "store/appdir.h"
#include "store/bookkey.h"
#include "store/startingdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <memory>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {
// While alive, this thread's file accesses are checked as the user "nobody" when the test runs as
// root, whom no permission bit stops.
struct AsOrdinaryUser {
    const bool switched = ::geteuid() == 0;
    AsOrdinaryUser() {
        if (switched)
            ::setfsuid(65534);
    }
    ~AsOrdinaryUser() {
        if (switched)
            ::setfsuid(0);
    }
};
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The context menu of every text field speaks Chinese, not "Copy" and "Paste". Missing
    // translations (package qt6-translations-l10n) are a failure: users would meet English.
    void qtOwnTextsInChinese() {
        QVERIFY2(shell::installQtChineseTexts(*qApp), "Qt's Chinese translations (qtbase_zh_CN.qm) cannot be loaded");
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QVERIFY(!texts.isEmpty());
        QVERIFY2(texts.join(QLatin1Char(' ')).contains(QStringLiteral("复制")),
                 qPrintable(texts.join(QLatin1Char(' '))));
        QVERIFY2(!texts.join(QLatin1Char(' ')).contains(QLatin1String("Copy")),
                 qPrintable(texts.join(QLatin1Char(' '))));
    }

    // The program refuses to start, says why, and leaves the folder exactly as it was.
    void databaseProblemsEndTheProgram_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "missing"
                                      << "找不到数据库文件";
        QTest::newRow("wrong key") << "wrongkey"
                                   << "file is encrypted or is not a database";
        QTest::newRow("not our database") << "foreign"
                                          << "file is encrypted or is not a database";
        // nothing waits on a FIFO, and a journal planted as a link is never written through
        QTest::newRow("settings file is a FIFO") << "fifo-ini" << "命名管道";
        QTest::newRow("database is a FIFO") << "fifo-db" << "命名管道";
        QTest::newRow("journal is a link") << "linked-shm" << "mxq.dll-shm";
    }
    void databaseProblemsEndTheProgram() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("mxq.dll"));
        if (kind == QLatin1String("wrongkey")) {
            store::createStartingDatabase(db, QStringLiteral("wobtan"));
            QFile ini(dir.filePath(QStringLiteral("sys_set.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Program]\r\nDatabasePassword=another\r\n");
        } else if (kind == QLatin1String("foreign")) {
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(3000, 'z'));
        } else if (kind == QLatin1String("fifo-ini")) {
            store::createStartingDatabase(db, QStringLiteral("wobtan"));
            QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("sys_set.ini"))).constData(), 0600) == 0);
        } else if (kind == QLatin1String("fifo-db")) {
            QVERIFY(::mkfifo(QFile::encodeName(db).constData(), 0600) == 0);
        } else if (kind == QLatin1String("linked-shm")) {
            store::createStartingDatabase(db, QStringLiteral("wobtan"));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), db + QStringLiteral("-shm")));
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        store::AppDir::setPath(dir.path());
        MsgRecorder msgs;
        const int rc = shell::runProgram(*qApp);
        QVERIFY(rc != 0);
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.shown.first().contains(expected), qPrintable(msgs.shown.first()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
        store::AppDir::setPath(QString());
    }

    // A lock left by another computer (a shared or removable folder) is a question, not a wall:
    // "no" ends the start and leaves that computer's lock alone; "yes" goes on to the login.
    void lockOfAnotherComputerIsAQuestion_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void lockOfAnotherComputerIsAQuestion() {
        QFETCH(bool, answer);
        QTemporaryDir dir;
        store::createStartingDatabase(dir.filePath(QStringLiteral("mxq.dll")), QStringLiteral("wobtan"));
        const QString lockPath = dir.filePath(QStringLiteral("mxq.lock"));
        {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("4242\n栎栎理财软件\n客厅的电脑\n");
        }
        store::AppDir::setPath(dir.path());
        MsgRecorder msgs;
        msgs.answers << answer;
        // the login window that a "yes" leads to is closed as soon as it shows
        QString loginShown;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
                loginShown = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        closer.start();
        const int rc = shell::runProgram(*qApp);
        closer.stop();
        store::AppDir::setPath(QString());
        QCOMPARE(rc, 0);
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.shown.first().contains(QStringLiteral("客厅的电脑")) &&
                     msgs.shown.first().contains(QStringLiteral("两台电脑同时打开同一个账本会损坏数据")),
                 qPrintable(msgs.shown.first()));
        QCOMPARE(loginShown, answer ? QStringLiteral("shell::TF_login") : QString());
        QFile lock(lockPath);
        const QByteArray left = lock.open(QIODevice::ReadOnly) ? lock.readAll() : QByteArray();
        // "no" never touches the other computer's lock
        if (!answer)
            QCOMPARE(left, QByteArray("4242\n栎栎理财软件\n客厅的电脑\n"));
        else
            QVERIFY2(!left.contains("客厅的电脑"), left.constData());
    }

    // A book with a book password asks for it before anything else, also when the protection was
    // cut off before sys_set.ini said so; a wrong one is refused and the window stays.
    void protectedBookAsksForItsPasswordFirst_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("protected") << QByteArray("[Program]\r\nBookPassword=1\r\n");
        QTest::newRow("cut off before sys_set.ini") << QByteArray("[Program]\r\nDatabasePassword=wobtan\r\n");
    }
    void protectedBookAsksForItsPasswordFirst() {
        QFETCH(QByteArray, ini);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("mxq.dll"));
        const store::bookkey::Limits cheap{1, 64};
        QVERIFY(store::bookkey::writeLimits(db, cheap).isEmpty());
        store::createStartingDatabase(db, store::bookkey::newKey(QStringLiteral("right password"), cheap).text());
        QFile f(dir.filePath(QStringLiteral("sys_set.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        store::AppDir::setPath(dir.path());
        MsgRecorder msgs;
        bool asked = false;
        QTimer driver;
        driver.setInterval(20);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* login = qobject_cast<shell::TF_login*>(w);
                if (!login || !login->isVisible() || login->checking())
                    continue;
                if (!asked && login->askingBookPassword()) {
                    asked = true;
                    login->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("wrong password"));
                    login->tryLogin();
                } else if (asked && !msgs.shown.isEmpty()) {
                    QVERIFY(login->askingBookPassword());
                    login->reject();
                }
            }
        });
        driver.start();
        const int rc = shell::runProgram(*qApp);
        store::AppDir::setPath(QString());
        QCOMPARE(rc, 0);
        QVERIFY(asked);
        QCOMPARE(msgs.shown, QStringList{QStringLiteral("数据密码错误，请重新输入。")});
    }

    // A folder or database file that cannot be written is found before the login window: a
    // Chinese message says what is read-only, the program ends and no main window opens.
    void readOnlyDataEndsTheProgramBeforeLogin_data() {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("read-only folder") << false << "数据文件夹";
        QTest::newRow("read-only database file") << true << "数据库文件";
    }
    void readOnlyDataEndsTheProgramBeforeLogin() {
        QFETCH(bool, folderWritable);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("mxq.dll"));
        store::createStartingDatabase(db, QStringLiteral("wobtan"));
        QVERIFY(QFile::setPermissions(db, folderWritable ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                               QFile::ReadOther));
        const auto all = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                         QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), folderWritable ? all | QFile::WriteOwner | QFile::WriteGroup |
                                                                       QFile::WriteOther
                                                                 : all));
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        store::AppDir::setPath(dir.path());
        MsgRecorder msgs;
        int rc = 0;
        {
            // root writes anywhere: check this thread's file access as an ordinary user
            const AsOrdinaryUser user;
            rc = shell::runProgram(*qApp);
        }
        store::AppDir::setPath(QString());
        QFile::setPermissions(dir.path(), all | QFile::WriteOwner);
        QVERIFY(rc != 0);
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.shown.first().contains(expected), qPrintable(msgs.shown.first()));
        QVERIFY2(msgs.shown.first().contains(QStringLiteral("只读")), qPrintable(msgs.shown.first()));
        QVERIFY(msgs.shown.first().contains(QDir::toNativeSeparators(folderWritable ? db : dir.path())));
        QVERIFY(!msgs.shown.first().contains(QLatin1String("readonly")));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible() && !w->inherits("shell::TForm1"), qPrintable(w->objectName()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
