#pragma once

#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP server on 127.0.0.1 for the version check: answers every request with one status and
// body, or never answers at all. Records the request it last received.
class HttpStub : public QTcpServer {
public:
    int status = 200;
    QByteArray body;
    bool silent = false;
    QByteArray lastRequest;

    HttpStub() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    lastRequest += s->readAll();
                    if (silent || !lastRequest.contains("\r\n\r\n"))
                        return;
                    const QByteArray reason = status == 200 ? "OK" : "Error";
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " " + reason +
                             "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/zy_new/var.asp").arg(serverPort()); }
};
