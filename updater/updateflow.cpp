/*
 * Runs an update as a chain of callbacks: start() sends the version check, its reply starts the
 * program download, and when that completes the module's follows. A download that had begun is
 * marked ended and waits for the swap timer, whose tick reports its failure or hands its bytes to
 * installSignedFile. The program file may thus be handled while the module is still on its way.
 * The busy state is worked out from the check, the download and the timer together.
 */
#include "updateflow.h"

#include "httpclient.h"

#include "trust/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTimer>

namespace updater {

namespace {

const QString StartText = QStringLiteral("开始升级，请不要断开网络。");
const QString NoServerText = QStringLiteral("对不起，无法连接到服务器。");
const QString UpToDateText = QStringLiteral("你已是最新版本，无须升级。");
const QString BadAddressText = QStringLiteral("不可识别的地址！");
const QString FailedText = QStringLiteral("升级失败，请检测网络！");
const QString DoneText = QStringLiteral("升级完成。。。。");
const QString NoTempText = QStringLiteral("升级失败：无法在程序文件夹中写入临时文件 %1，请检查写入权限。");
const QString NoReplaceText = QStringLiteral("升级失败：无法替换 %1，它可能正在运行或没有写入权限，原文件保持不变。");
const QString NotNewerText = QStringLiteral("升级失败：下载的 %1 不比已安装的版本新，原文件保持不变。");
const QString ReadOnlyText =
    QStringLiteral("软件所在的文件夹 %1 "
                   "不能写入（例如由系统安装的软件），无法在这里升级。请用安装它的方式（如系统的软件包管理器）升级。");

// Removes the temporary file whether or not it could be read. An unreadable one gives empty bytes,
// which installSignedFile rejects as too short. The file is closed first because Windows does not
// delete an open one.
QByteArray takeDownload(const QString& path) {
    QFile f(path);
    const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    QFile::remove(path);
    return data;
}

} // namespace

UpdateFlow::UpdateFlow(UpdaterSetup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), downloadHttp_(new HttpClient(QStringLiteral("IdHTTP1"), this)),
      checkHttp_(new HttpClient(QStringLiteral("IdHTTP2"), this)), swapTimer_(new QTimer(this)) {
    swapTimer_->setObjectName(QStringLiteral("Timer1"));
    swapTimer_->setInterval(SwapIntervalMs);
    connect(swapTimer_, &QTimer::timeout, this, &UpdateFlow::swapTick);
}

UpdateFlow::~UpdateFlow() {
    if (check_) {
        // abort() emits finished at once, which would run onCheckFinished in an object being
        // destroyed; so disconnect first.
        check_->disconnect(this);
        check_->abort();
    }
    delete download_; // removes a half-written temporary file
    // Downloads that ended but were never handled leave no temporary file behind either.
    for (const FileRun* f : {&program_, &module_}) {
        if (f->ended && !f->handled)
            QFile::remove(f->temp);
    }
}

bool UpdateFlow::folderWritable() const {
    // Creating a file is the real test: permission bits need not tell what the system will allow.
    trust::files::NewFile probe(QDir(setup_.folder).filePath(QStringLiteral("update-probe")));
    return probe.open(); // removed again when the probe goes
}

QString UpdateFlow::readOnlyFolderText() const {
    return ReadOnlyText.arg(QDir::toNativeSeparators(setup_.folder));
}

void UpdateFlow::start() {
    if (busy_)
        return;
    const QDir dir(setup_.folder);
    // Read on each run, so an edited settings file takes effect at the next press.
    settings_ = UpdateSettings::load(dir.filePath(QString::fromLatin1(UpdateSettings::FileName)));
    finishedDownloads_ = 0;
    // each press is a run of its own: what an earlier run installed or failed says nothing now
    installedAny_ = false;
    failedAny_ = false;
    // The members left out of the braces, ended, failed and handled, go back to false. A handled
    // left true would make handle() skip this run's file.
    program_ = {settings_.programUrl(),
                dir.filePath(files::ProgramTemp),
                {setup_.folder, files::Program, files::ProgramSignedName, true, setup_.programVersion}};
    module_ = {settings_.moduleUrl(),
               dir.filePath(files::ModuleTemp),
               {setup_.folder, files::Module, files::ModuleSignedName, false, QString()}};
    // Tested before busy_ is set, so this return leaves the flow idle and a later press can try
    // again.
    if (!folderWritable()) {
        emit message(readOnlyFolderText());
        return;
    }
    busy_ = true;
    emit busyChanged(true);

    check_ = checkHttp_->get(QUrl(settings_.checkUrl()));
    connect(check_, &QNetworkReply::finished, this, &UpdateFlow::onCheckFinished);
}

void UpdateFlow::onCheckFinished() {
    QNetworkReply* reply = check_;
    // Cleared before updateBusy() can run, since a set check_ counts as a transfer. The reply is
    // sending this signal, so its deletion waits for the event loop, and its body can still be
    // read below.
    check_ = nullptr;
    reply->deleteLater();
    // The body is compared as it comes: "99\n" or " 99" is not "99".
    QByteArray body = reply->readAll();
    if (reply->error() == QNetworkReply::NoError) {
        emit message(StartText);
    } else {
        emit message(NoServerText);
        // An error reply whose body happens to be "99" must not pass for up to date. The downloads
        // are tried even though the check failed.
        body.clear();
    }
    if (body == "99") {
        emit message(UpToDateText);
        updateBusy();
        return;
    }
    download(program_);
}

void UpdateFlow::download(FileRun& file) {
    // "http" covers https as well. An ftp address is passed over without a message, any other with
    // one.
    const QString lower = file.url.toLower();
    if (!lower.startsWith(QLatin1String("http"))) {
        if (!lower.startsWith(QLatin1String("ftp")))
            emit message(BadAddressText);
        // An address passed over is no failed download: the next file is still tried.
        afterDownload(file, true);
        return;
    }

    download_ = new FileDownload(this);
    connect(download_, &FileDownload::workBegin, this, &UpdateFlow::workBegin);
    connect(download_, &FileDownload::work, this, &UpdateFlow::work);
    // Capturing file by reference works because it is program_ or module_, members that start()
    // does not reassign while a run is busy.
    connect(download_, &FileDownload::finished, this,
            [this, &file](FileDownload::Outcome outcome) { onDownloadFinished(file, outcome); });
    if (!download_->start(*downloadHttp_, QUrl(file.url), file.temp)) {
        delete download_;
        // Cleared before afterDownload(), whose updateBusy() would otherwise still see a transfer.
        download_ = nullptr;
        emit message(NoTempText.arg(QFileInfo(file.temp).fileName()));
        afterDownload(file, false);
    }
}

void UpdateFlow::onDownloadFinished(FileRun& file, FileDownload::Outcome outcome) {
    // The download is emitting the signal that led here, so it is not deleted on the spot. The
    // pointer is cleared now because afterDownload() may store the module's download in it.
    download_->deleteLater();
    download_ = nullptr;
    // A download that never began is not reported; one that began is handled by the swap timer.
    if (outcome != FileDownload::Outcome::NotBegun) {
        ++finishedDownloads_;
        file.ended = true;
        file.failed = outcome == FileDownload::Outcome::BrokeOff;
        emit workEnd(file.failed);
        // A running timer is left alone, since start() would restart its interval and put off a
        // file already waiting. It has to run before afterDownload(), or updateBusy() could report
        // idle with this file unhandled.
        if (!swapTimer_->isActive())
            swapTimer_->start();
    }
    afterDownload(file, outcome == FileDownload::Outcome::Completed);
}

// A failed first download, in whatever way, means the second is not tried.
void UpdateFlow::afterDownload(FileRun& file, bool goOn) {
    // The address tells which file ended; after the module there is nothing further to fetch.
    if (&file == &program_ && goOn)
        download(module_);
    else
        updateBusy();
}

void UpdateFlow::swapTick() {
    // Program first, so that installedAny_ and failedAny_ include its result when the module picks
    // the closing line. A module still downloading is skipped, and its end starts the timer again.
    handle(program_, false);
    handle(module_, true);
    swapTimer_->stop();
    updateBusy();
}

void UpdateFlow::handle(FileRun& file, bool last) {
    if (!file.ended || file.handled)
        return;
    file.handled = true;
    if (file.failed) {
        failedAny_ = true;
        emit message(FailedText);
        return;
    }
    // The closing line depends on both files. Program Installed and module Unchanged gives
    // DoneText; both Unchanged gives UpToDateText; program Rejected and module Unchanged gives no
    // closing line. NotNewer sets neither flag.
    switch (installSignedFile(takeDownload(file.temp), file.target, setup_.publisherKey)) {
    case InstallResult::Rejected:
        failedAny_ = true;
        emit message(FailedText);
        break;
    case InstallResult::NotNewer:
        emit message(NotNewerText.arg(file.target.name));
        break;
    case InstallResult::ReplaceFailed:
        failedAny_ = true;
        emit message(NoReplaceText.arg(file.target.name));
        break;
    case InstallResult::Installed:
        installedAny_ = true;
        [[fallthrough]];
    case InstallResult::Unchanged:
        // the same files again are no update: say so rather than that one was done
        if (last && installedAny_)
            emit finalLine(DoneText);
        else if (last && !failedAny_)
            emit finalLine(UpToDateText);
        break;
    }
}

bool UpdateFlow::transferring() const {
    return check_ || download_;
}

void UpdateFlow::updateBusy() {
    // A timer still running means a file waits to be handled, so that counts as busy. The signal
    // goes out on a change alone, which lets callers run this after any step.
    const bool busy = transferring() || swapTimer_->isActive();
    if (busy == busy_)
        return;
    busy_ = busy;
    emit busyChanged(busy);
}

} // namespace updater
