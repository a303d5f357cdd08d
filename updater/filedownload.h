#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>

class QNetworkReply;
class QUrl;

namespace updater {

class HttpClient;

// No file the updater installs comes near this; a larger download is refused as it arrives.
inline constexpr qint64 MaxDownloadBytes = qint64(256) << 20;

// One download into a temporary file. The transfer "begins" when the server answers with a success
// status; the file then holds exactly the bytes received. A transfer is complete only when the
// reply finished without error, the bytes written equal the announced length (when one is
// announced) and the file is on disk. A reply that announces no length, or more than the cap, or
// sends more than the cap, is refused: a cut connection could not be told from the end otherwise; a reply whose answer starts over (the network layer sending
// the request again after a broken connection) counts as broken off, so that no silent re-send
// can hide a failure. Whenever the download does not complete, the temporary file is removed.
class FileDownload : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        NotBegun,  // no connection, an error status, or the file could not be written to
        Completed, // the whole body is in the temporary file
        BrokeOff,  // the transfer began and did not complete
    };
    Q_ENUM(Outcome)

    explicit FileDownload(QObject* parent = nullptr);
    ~FileDownload() override;

    void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }

    // false when the temporary file cannot be created; nothing is requested then. Whatever lies at
    // tempPath (a stale file, a planted link) is removed, never followed.
    bool start(HttpClient& client, const QUrl& url, const QString& tempPath);

signals:
    void workBegin(qint64 expectedBytes); // -1 when the size is not known
    void work(qint64 bytesSoFar);
    void finished(updater::FileDownload::Outcome outcome);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void drop();

    QPointer<QNetworkReply> reply_;
    QFile file_;
    qint64 expected_ = -1; // announced length of the body, -1 when unknown
    qint64 maxBytes_ = MaxDownloadBytes;
    bool announced_ = false; // the reply carried a length
    bool begun_ = false;
    bool writeFailed_ = false;
    bool restarted_ = false;
};

} // namespace updater
