#include "shell/singleinstance.h"

#include <QDir>
#include <QFile>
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
};

QTEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
