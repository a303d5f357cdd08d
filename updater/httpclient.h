#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace updater {

// One HTTP client of the updater (IdHTTP1 for the downloads, IdHTTP2 for the version check): plain
// GETs with the headers the update server expects, cookies kept for the client's lifetime, and a
// transfer time-out so that a server that stops answering cannot hold the updater forever.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 30000;

    explicit HttpClient(const QString& name, QObject* parent = nullptr);

    // Aborted when no byte moves for this long (connecting included).
    void setTransferTimeout(int ms) { timeoutMs_ = ms; }
    int transferTimeout() const { return timeoutMs_; }

    // The reply belongs to the caller (deleteLater it when finished).
    QNetworkReply* get(const QUrl& url);

private:
    QNetworkAccessManager* manager_;
    int timeoutMs_ = DefaultTimeoutMs;
};

} // namespace updater
