#include "filedownload.h"

#include "httpclient.h"

#include <QNetworkReply>

namespace updater {

FileDownload::FileDownload(QObject* parent) : QObject(parent) {}

FileDownload::~FileDownload() {
    drop();
}

bool FileDownload::start(HttpClient& client, const QUrl& url, const QString& tempPath) {
    file_.setFileName(tempPath);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    begun_ = false;
    writeFailed_ = false;
    reply_ = client.get(url);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &FileDownload::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &FileDownload::onFinished);
    return true;
}

void FileDownload::onMetaData() {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (begun_ || status < 200 || status > 299)
        return;
    begun_ = true;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    emit workBegin(length.isValid() ? length.toLongLong() : -1);
}

void FileDownload::onReadyRead() {
    const QByteArray chunk = reply_->readAll();
    if (!begun_ || writeFailed_)
        return;
    if (file_.write(chunk) != chunk.size()) {
        writeFailed_ = true;
        reply_->abort(); // finished follows
        return;
    }
    // Counted here rather than from the reply's progress signal, which Qt thins out.
    emit work(file_.pos());
}

void FileDownload::onFinished() {
    if (reply_->bytesAvailable() > 0)
        onReadyRead();
    const bool ok = begun_ && !writeFailed_ && reply_->error() == QNetworkReply::NoError && file_.flush();
    file_.close();
    if (!ok)
        file_.remove();
    reply_->deleteLater();
    reply_ = nullptr;
    emit finished(ok ? Outcome::Completed : begun_ ? Outcome::BrokeOff : Outcome::NotBegun);
}

// Leaving while a transfer runs (the window closes): nothing half written stays behind.
void FileDownload::drop() {
    if (!reply_)
        return;
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    file_.close();
    file_.remove();
}

} // namespace updater
