/*
 * Runs on the test's own event loop, so server and client take turns on one thread. Each
 * connection's bytes are gathered up to the blank line that ends the headers; the request is then
 * recorded and its path looked up. The answer goes out at once, or, when held, the socket waits
 * under its path until release() is called. Answers must therefore be set before the request
 * arrives, and a path without one gets a 404.
 */
#include "httpserver.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

HttpServer::HttpServer(QObject* parent) : QObject(parent) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::onConnection);
}

QString HttpServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QStringList HttpServer::paths() const {
    QStringList p;
    for (const Request& r : requests_)
        p << r.path;
    return p;
}

void HttpServer::release(const QString& path) {
    // The held flag is cleared in the stored answer too, so later requests for this path no longer
    // wait.
    Answer a = answers_.value(path);
    a.held = false;
    answers_.insert(path, a);
    if (QTcpSocket* s = waiting_.take(path))
        respond(s, a);
}

void HttpServer::onConnection() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
}

void HttpServer::onReadyRead(QTcpSocket* socket) {
    // A request may arrive in pieces, so what has come so far is kept on the socket between calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request r;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    r.path = QUrl::fromPercentEncoding(requestLine.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    requests_ << r;

    const auto it = answers_.constFind(r.path);
    const Answer a = it != answers_.cend() ? *it : Answer{404, "not found"};
    if (a.held)
        waiting_.insert(r.path, socket);
    else
        respond(socket, a);
}

void HttpServer::respond(QTcpSocket* socket, const Answer& a) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Error") + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    if (a.withLength)
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    socket->write(head + "\r\n" + (a.sendBytes < 0 ? a.body : a.body.left(a.sendBytes)));
    if (a.stall)
        return;
    socket->disconnectFromHost();
    if (a.burst) {
        // Pushes out the bytes and the close before the event loop, and with it the client, runs
        // again.
        socket->waitForDisconnected(1000);
        QThread::msleep(20); // the client, on this same thread, finds the bytes and the end waiting
    }
}

quint16 deadPort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port; closing the probe leaves it without a listener.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
