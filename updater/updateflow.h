#pragma once

#include "filedownload.h"
#include "install.h"
#include "updatesettings.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;
class QTimer;

namespace updater {

class HttpClient;

// Where the updater works and whose signature it trusts: given by main() (its own folder, the
// compiled-in key, its own version) and by tests (a temporary folder, a key of their own).
struct UpdaterSetup {
    QString folder;          // the program folder: settings are read and files installed here only
    QByteArray publisherKey; // 32-byte Ed25519 public key
    QString programVersion;  // the version taken as installed for a program without a .sig
};

// The updater's work, apart from its window: the version check, the two downloads one after the
// other, and the swap timer that checks each downloaded file and puts it in place. Everything
// runs on the window's thread, driven by network signals and the timer.
class UpdateFlow : public QObject {
    Q_OBJECT
public:
    static constexpr int SwapIntervalMs = 1000;

    explicit UpdateFlow(UpdaterSetup setup, QObject* parent = nullptr);
    ~UpdateFlow() override;

    // The program folder cannot be written to (an installed copy): there is nothing the updater
    // can put in place, so it says so instead of starting.
    bool folderWritable() const;
    QString readOnlyFolderText() const;

    // "升级": reads the settings from sys_set.ini in the program folder and starts a run.
    // Ignored while a run is under way.
    void start();
    // The swap timer's tick: handles what has ended, the program file first, then stops the timer.
    void swapTick();

    // True from start() until every request has ended and every ended download is handled.
    bool busy() const { return busy_; }
    // True while the version check or a download is under way.
    bool transferring() const;
    int FinishedDownloads() const { return finishedDownloads_; }

    HttpClient& downloadClient() { return *downloadHttp_; }
    HttpClient& checkClient() { return *checkHttp_; }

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
        QString temp; // path of the download
        InstalledFile target;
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

    HttpClient* downloadHttp_;
    HttpClient* checkHttp_;
    QTimer* swapTimer_;
    QPointer<QNetworkReply> check_;
    FileDownload* download_ = nullptr;
    UpdaterSetup setup_;
    UpdateSettings settings_;
    FileRun program_;
    FileRun module_;
    int finishedDownloads_ = 0;
    bool installedAny_ = false; // a file was replaced: only then is the update done
    bool failedAny_ = false;
    bool busy_ = false;
};

} // namespace updater
