#include "singleinstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace shell {

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), folder_(QDir(dataFolder).absolutePath()),
      lock_(QDir(folder_).filePath(QLatin1String(LockFileName))) {
    // Only a lock whose process is gone counts as stale; a long-running program keeps its lock.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
}

QString SingleInstance::serverName() const {
    // socket names are global to the user: one per folder
    const QByteArray key = QCryptographicHash::hash(QDir(folder_).canonicalPath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("lili-finance-") + QString::fromLatin1(key.toHex().left(20));
}

bool SingleInstance::acquire() {
    if (lock_.tryLock(0)) {
        listen();
        return true;
    }
    // a folder we may not write is not ours to guard: the program reports it when it writes
    return lock_.error() != QLockFile::LockFailedError;
}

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
