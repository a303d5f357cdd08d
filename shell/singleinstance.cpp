#include "singleinstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QWidget>

#ifndef Q_OS_WIN
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace shell {

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), folder_(QDir(dataFolder).absolutePath())
#ifdef Q_OS_WIN
      ,
      lock_(QDir(folder_).filePath(QLatin1String(LockFileName)))
#endif
{
#ifdef Q_OS_WIN
    // Only a lock whose process is gone counts as stale; a long-running program keeps its lock.
    lock_.setStaleLockTime(0);
#endif
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
#ifndef Q_OS_WIN
    if (fd_ >= 0) {
        if (server_) // ours: a normal end leaves no lock file behind
            ::unlink(QFile::encodeName(QDir(folder_).filePath(QLatin1String(LockFileName))).constData());
        ::close(fd_);
    }
#endif
}

QString SingleInstance::serverName() const {
    // socket names are global to the user: one per folder
    const QByteArray key = QCryptographicHash::hash(QDir(folder_).canonicalPath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("lili-finance-") + QString::fromLatin1(key.toHex().left(20));
}

#ifdef Q_OS_WIN
bool SingleInstance::acquire() {
    if (lock_.tryLock(0)) {
        listen();
        return true;
    }
    // a folder we may not write is not ours to guard: the program reports it when it writes
    return lock_.error() != QLockFile::LockFailedError;
}

void SingleInstance::takeOver() {
    lock_.removeStaleLockFile();
    lock_.tryLock(0);
    listen();
}
#else
namespace {

// The lock file's text, as every version wrote it: process id, program, computer.
std::optional<QString> computerIn(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    bool number = false;
    if (lines.size() < 3 || lines[0].trimmed().toLongLong(&number) <= 0 || !number)
        return std::nullopt; // empty or half-written: no one's
    const QString computer = QString::fromUtf8(lines[2]).trimmed();
    if (computer.isEmpty())
        return std::nullopt;
    return computer;
}

} // namespace

bool SingleInstance::acquire() {
    if (!lockFile())
        return false;
    if (fd_ >= 0)
        listen();
    return true;
}

// True when this process may go on. The lock is flock() on the open file: the system drops it
// when the process ends however it ends, so no file content can keep it. fd_ stays -1 when the
// folder cannot hold a lock at all (nothing is guarded then, as before).
bool SingleInstance::lockFile() {
    const QByteArray path = QFile::encodeName(QDir(folder_).filePath(QLatin1String(LockFileName)));
    for (int attempt = 0; attempt < 5; ++attempt) {
        struct stat named {};
        if (::lstat(path.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
            // a link, a pipe or anything else at the lock's name is not followed: it goes
            if (S_ISDIR(named.st_mode) || ::unlink(path.constData()) != 0)
                return true;
            continue;
        }
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == ELOOP || errno == EEXIST)
                continue; // a link appeared between the look and the open
            return true; // a folder we may not write is reported when the program writes
        }
        struct stat opened {};
        const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
        const bool held = regular && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        // the file may have been removed by its owner ending meanwhile: lock the one that has the name
        struct stat now {};
        if (!regular || (!held && (::lstat(path.constData(), &now) != 0 || now.st_ino != opened.st_ino ||
                                   now.st_dev != opened.st_dev))) {
            ::close(fd);
            continue;
        }
        QByteArray text(4096, '\0');
        const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
        text.truncate(n > 0 ? int(n) : 0);
        const std::optional<QString> computer = computerIn(text);
        if (computer && *computer != QSysInfo::machineHostName())
            otherComputer_ = Holder{*computer, QDateTime::fromSecsSinceEpoch(opened.st_mtime)};
        if (held) {
            ::close(fd);
            return false; // a running program: on this computer, or on the one named
        }
        fd_ = fd;
        if (otherComputer_)
            return false; // our lock cannot see a program on another computer: the user decides
        writeLock();
        return true;
    }
    return true;
}

void SingleInstance::writeLock() {
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, text.constData(), text.size(), 0) == text.size())
        ::fdatasync(fd_);
}

void SingleInstance::takeOver() {
    otherComputer_.reset();
    if (fd_ >= 0) {
        writeLock();
        listen();
    }
}
#endif

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName()); // left behind by a crash; the lock says it is ours
    if (!server_->listen(serverName()))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, s, [s] {
                if (!s->readAll().contains("activate"))
                    return;
                s->write(raiseFrontWindow().toUtf8() + '\n');
                s->flush();
                s->disconnectFromServer();
            });
        }
    });
}

QString SingleInstance::activateRunning(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write("activate\n");
    socket.waitForBytesWritten(timeoutMs);
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return QString::fromUtf8(answer).trimmed();
}

QString raiseFrontWindow() {
    QWidget* front = QApplication::activeModalWidget();
    if (!front) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
                front = w;
                break;
            }
    }
    if (!front)
        return {};
    if (front->isMinimized())
        front->showNormal();
    front->raise();
    front->activateWindow();
    return front->accessibleName().isEmpty() ? front->windowTitle() : front->accessibleName();
}

} // namespace shell
