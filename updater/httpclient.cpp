/*
 * Sends GET requests through one QNetworkAccessManager owned by the client. The time-out is copied
 * into a request when get() runs, so a later setTransferTimeout() leaves running transfers alone.
 */
#include "httpclient.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace updater {

HttpClient::HttpClient(const QString& name, QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    setObjectName(name);
    // The jar belongs to the manager and goes with it.
    manager_->setCookieJar(new QNetworkCookieJar(manager_));
}

QNetworkReply* HttpClient::get(const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/html"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setTransferTimeout(timeoutMs_);
    return manager_->get(request);
}

} // namespace updater
