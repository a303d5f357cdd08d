#include "shell/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <future>
#include <thread>

using shell::SingleInstance;

namespace {
QString lockIn(const QTemporaryDir& dir) {
    return dir.filePath(QLatin1String(SingleInstance::LockFileName));
}

// Asks from another thread, as a second program would, while this one keeps answering.
QString activateFromAnotherThread(SingleInstance& second) {
    auto answer = std::async(std::launch::async, [&second] { return second.activateRunning(5000); });
    while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return answer.get();
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    // A second start on the same folder does not go on: it brings the first one's window to the
    // front and learns which window that is.
    void secondStartActivatesTheFirst() {
        QTemporaryDir dir;
        QWidget window;
        window.setWindowTitle(QStringLiteral("栎栎家庭理财软件"));
        window.setAccessibleName(QStringLiteral("栎栎家庭理财软件 登录"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        SingleInstance first(dir.path());
        QVERIFY(first.acquire());
        QVERIFY(QFile::exists(lockIn(dir)));
        SingleInstance second(dir.path());
        QVERIFY(!second.acquire());
        QCOMPARE(activateFromAnotherThread(second), QStringLiteral("栎栎家庭理财软件 登录"));
    }

    // Different folders are different books: both may run.
    void otherFolderIsFree() {
        QTemporaryDir a, b;
        SingleInstance first(a.path());
        QVERIFY(first.acquire());
        SingleInstance other(b.path());
        QVERIFY(other.acquire());
    }

    // The lock of a program that crashed (its process is gone) never blocks a start, and a start
    // after a normal end finds no lock at all.
    void staleLockIsTakenOver() {
        QTemporaryDir dir;
        QProcess gone; // a process that has ended: its id is free
        gone.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
        QVERIFY(gone.waitForFinished());
        const QByteArray deadPid = gone.readAllStandardOutput().trimmed();
        QVERIFY(!deadPid.isEmpty());
        QFile lock(lockIn(dir));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(deadPid + "\n栎栎理财软件\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        {
            SingleInstance start(dir.path());
            QVERIFY(start.acquire());
        }
        QVERIFY(!QFile::exists(lockIn(dir)));
        SingleInstance again(dir.path());
        QVERIFY(again.acquire());
    }

    // A folder that cannot hold a lock (missing here) is not guarded: the start goes on and the
    // program reports the folder itself.
    void unguardableFolderDoesNotBlock() {
        QTemporaryDir dir;
        SingleInstance start(dir.filePath(QStringLiteral("missing")));
        QVERIFY(start.acquire());
    }

    // Whatever a crash or a power cut left at the lock's name, the start goes on, and holds the
    // folder against a second start; a link is never followed.
    void leftoverLockNeverBlocks_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("link");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("half written") << QByteArray("1234") << false;
        QTest::newRow("junk") << QByteArray("\x00\xff垃圾\n\n") << false;
        QTest::newRow("live process of this computer, no lock") << QByteArray::number(QCoreApplication::applicationPid()) + "\n栎栎理财软件\n" + QSysInfo::machineHostName().toUtf8() + "\n" << false;
        QTest::newRow("link") << QByteArray("不能改") << true;
    }
    void leftoverLockNeverBlocks() {
        QFETCH(QByteArray, content);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
        QFile file(link ? target : lockIn(dir));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (link)
            QVERIFY(QFile::link(target, lockIn(dir)));
        {
            SingleInstance start(dir.path());
            QVERIFY(start.acquire());
            QVERIFY(!start.otherComputer());
            QVERIFY(!QFileInfo(lockIn(dir)).isSymLink());
            SingleInstance second(dir.path());
            QVERIFY(!second.acquire());
            QVERIFY(!second.otherComputer());
        }
        if (link) {
            QFile kept(target);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), content);
        }
    }

    // A lock written on another computer (a shared or removable folder) may be live there: the
    // start is held with the computer's name and the time; after the user's yes it goes on and
    // holds the folder.
    void lockOfAnotherComputerAsksFirst() {
        QTemporaryDir dir;
        QFile lock(lockIn(dir));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\n栎栎理财软件\n客厅的电脑\n");
        lock.close();
        const QDateTime written = QFileInfo(lockIn(dir)).lastModified();
        SingleInstance start(dir.path());
        QVERIFY(!start.acquire());
        QVERIFY(start.otherComputer());
        QCOMPARE(start.otherComputer()->computer, QStringLiteral("客厅的电脑"));
        QCOMPARE(start.otherComputer()->since.toSecsSinceEpoch(), written.toSecsSinceEpoch());
        start.takeOver();
        QVERIFY(!start.otherComputer());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QVERIFY(lock.readAll().contains(QSysInfo::machineHostName().toUtf8()));
        SingleInstance second(dir.path());
        QVERIFY(!second.acquire());
        QVERIFY(!second.otherComputer());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
