#pragma once

#include "filedownload.h"
#include "updatesettings.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;
class QTimer;

namespace updater {

class HttpClient;

// The updater's work, apart from its window: the version check, the two downloads one after the
// other, and the swap timer that checks each downloaded file and puts it in place. Everything
// runs on the window's thread, driven by network signals and the timer.
class UpdateFlow : public QObject {
    Q_OBJECT
public:
    static constexpr int SwapIntervalMs = 1000;

    explicit UpdateFlow(QObject* parent = nullptr);
    ~UpdateFlow() override;

    // "升级": reads the settings from sys_set.ini in the working directory and starts a run.
    // Ignored while a run is under way.
    void start();
    // The swap timer's tick: handles what has ended, the program file first, then stops the timer.
    void Timer1Timer();

    // True from start() until every request has ended and every ended download is handled.
    bool busy() const { return busy_; }
    // True while the version check or a download is under way.
    bool transferring() const;
    int FinishedDownloads() const { return finishedDownloads_; }

    HttpClient& downloadClient() { return *IdHTTP1; }
    HttpClient& checkClient() { return *IdHTTP2; }

signals:
    void message(const QString& text);   // appended to the memo after a separator
    void finalLine(const QString& text); // added to the memo as a new line
    void workBegin(qint64 expectedBytes);
    void work(qint64 bytesSoFar);
    void workEnd(bool failed);
    void busyChanged(bool busy);

private:
    struct FileRun {
        QString url;
        QString temp;
        QString target;
        bool executable = false;
        bool ended = false;
        bool failed = false;
        bool handled = false;
    };

    void onCheckFinished();
    void download(FileRun& file);
    void onDownloadFinished(FileRun& file, FileDownload::Outcome outcome);
    void afterDownload(FileRun& file, bool goOn);
    void handle(FileRun& file, bool last);
    void updateBusy();

    HttpClient* IdHTTP1;
    HttpClient* IdHTTP2;
    QTimer* Timer1;
    QPointer<QNetworkReply> check_;
    FileDownload* download_ = nullptr;
    UpdateSettings settings_;
    QByteArray publicKey_;
    FileRun program_;
    FileRun module_;
    int finishedDownloads_ = 0;
    bool busy_ = false;
};

} // namespace updater
