/*
 * Asks a server for its version text and compares it with the built-in one. The request is
 * asynchronous, but a local event loop holds the caller until the reply finishes or the deadline
 * aborts it, so both ways out end in the same evaluation.
 */
#include "versioncheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace shell {

bool replyIsNewer(const QByteArray& reply) {
    // A longer text with the same beginning sorts later, so "8.1" is newer than "8"; an empty
    // reply is not newer.
    return QByteArray(ProgramVersion) < reply.trimmed();
}

VersionCheck checkVersion(const QUrl& url, int timeoutMs) {
    if (!url.isValid() || url.scheme().isEmpty())
        return VersionCheck::Unreachable;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // A redirect is not followed, so a 302 ends as the final status and falls outside 200 to 299.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Aborting emits finished, which in turn quits the loop. The transfer timeout starts again
    // whenever bytes arrive; this timer limits the whole wait.
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    VersionCheck result = VersionCheck::Unreachable;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        result = replyIsNewer(reply->readAll()) ? VersionCheck::Newer : VersionCheck::Latest;
    delete reply;
    return result;
}

} // namespace shell
