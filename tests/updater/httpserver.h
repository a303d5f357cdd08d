#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for the updater's tests: one canned answer per path, every
// request recorded. An answer can break off (fewer bytes than its Content-Length, then close), stall
// (fewer bytes, then silence) or be held back until the test releases it.
class HttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        qint64 sendBytes = -1;  // bytes of the body actually sent; -1: all of it
        bool withLength = true; // send Content-Length (the whole body's size)
        bool stall = false;     // after sendBytes, keep the connection open and silent
        bool held = false;      // answer only after release(path)
        bool burst = false;     // head, body and close in one go, so the client meets data and end together
    };

    struct Request {
        QString path;                          // percent-decoded
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit HttpServer(QObject* parent = nullptr);

    quint16 port() const { return server_.serverPort(); }
    QString address() const; // "127.0.0.1:port"

    void answer(const QString& path, const Answer& a) { answers_.insert(path, a); }
    void release(const QString& path);

    const QList<Request>& requests() const { return requests_; }
    QStringList paths() const;

private:
    void onConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Answer& a);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QHash<QString, QPointer<QTcpSocket>> waiting_;
    QList<Request> requests_;
};

Q_DECLARE_METATYPE(HttpServer::Answer)

// A port on 127.0.0.1 that refuses connections.
quint16 deadPort();
