#include "filedownload.h"

#include "httpclient.h"

#include "trust/safefile.h"

#include <QNetworkReply>

namespace updater {

FileDownload::FileDownload(QObject* parent) : QObject(parent) {}

FileDownload::~FileDownload() {
    drop();
}

bool FileDownload::start(HttpClient& client, const QUrl& url, const QString& tempPath) {
    if (!trust::files::createFresh(file_, tempPath))
        return false;
    expected_ = -1;
    announced_ = false;
    begun_ = false;
    writeFailed_ = false;
    restarted_ = false;
    reply_ = client.get(url);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &FileDownload::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &FileDownload::onFinished);
    return true;
}

void FileDownload::onMetaData() {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return;
    if (begun_) {
        // A second answer on the same reply: the request was sent again behind our back.
        restarted_ = true;
        reply_->abort(); // finished follows
        return;
    }
    begun_ = true;
    // A compressed body arrives unpacked, so its announced length says nothing about our bytes.
    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    announced_ = length.isValid();
    if (announced_ && (encoding.isEmpty() || encoding == "identity"))
        expected_ = length.toLongLong();
    if (expected_ > maxBytes_) {
        writeFailed_ = true;
        reply_->abort(); // finished follows
        return;
    }
    emit workBegin(length.isValid() ? length.toLongLong() : -1);
}

void FileDownload::onReadyRead() {
    const QByteArray chunk = reply_->readAll();
    if (!begun_ || writeFailed_ || restarted_)
        return;
    if (file_.pos() + chunk.size() > maxBytes_ || file_.write(chunk) != chunk.size()) {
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
    const bool whole = announced_ && (expected_ < 0 || file_.pos() == expected_);
    const bool ok = begun_ && !writeFailed_ && !restarted_ && reply_->error() == QNetworkReply::NoError && whole &&
                    file_.flush() && trust::files::sync(file_);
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
