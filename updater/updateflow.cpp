#include "updateflow.h"

#include "httpclient.h"
#include "install.h"
#include "signature.h"

#include <QFile>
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

} // namespace

UpdateFlow::UpdateFlow(QObject* parent)
    : QObject(parent), IdHTTP1(new HttpClient(QStringLiteral("IdHTTP1"), this)),
      IdHTTP2(new HttpClient(QStringLiteral("IdHTTP2"), this)), Timer1(new QTimer(this)) {
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(SwapIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &UpdateFlow::Timer1Timer);
}

UpdateFlow::~UpdateFlow() {
    if (check_) {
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

void UpdateFlow::start() {
    if (busy_)
        return;
    settings_ = UpdateSettings::load(QString::fromLatin1(UpdateSettings::FileName));
    publicKey_ = sig::parsePublicKey(settings_.publisherKey).value_or(QByteArray());
    finishedDownloads_ = 0;
    program_ = {settings_.programUrl(), files::ProgramTemp, files::Program, true};
    module_ = {settings_.moduleUrl(), files::ModuleTemp, files::Module, false};
    busy_ = true;
    emit busyChanged(true);

    check_ = IdHTTP2->get(QUrl(settings_.checkUrl()));
    connect(check_, &QNetworkReply::finished, this, &UpdateFlow::onCheckFinished);
}

void UpdateFlow::onCheckFinished() {
    QNetworkReply* reply = check_;
    check_ = nullptr;
    reply->deleteLater();
    // The body is compared as it comes: "99\n" or " 99" is not "99".
    QByteArray body = reply->readAll();
    if (reply->error() == QNetworkReply::NoError) {
        emit message(StartText);
    } else {
        emit message(NoServerText);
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
    connect(download_, &FileDownload::finished, this,
            [this, &file](FileDownload::Outcome outcome) { onDownloadFinished(file, outcome); });
    if (!download_->start(*IdHTTP1, QUrl(file.url), file.temp)) {
        delete download_;
        download_ = nullptr;
        emit message(NoTempText.arg(file.temp));
        afterDownload(file, false);
    }
}

void UpdateFlow::onDownloadFinished(FileRun& file, FileDownload::Outcome outcome) {
    download_->deleteLater();
    download_ = nullptr;
    // A download that never began is not reported; one that began is handled by the swap timer.
    if (outcome != FileDownload::Outcome::NotBegun) {
        ++finishedDownloads_;
        file.ended = true;
        file.failed = outcome == FileDownload::Outcome::BrokeOff;
        emit workEnd(file.failed);
        if (!Timer1->isActive())
            Timer1->start();
    }
    afterDownload(file, outcome == FileDownload::Outcome::Completed);
}

// A failed first download, in whatever way, means the second is not tried.
void UpdateFlow::afterDownload(FileRun& file, bool goOn) {
    if (&file == &program_ && goOn)
        download(module_);
    else
        updateBusy();
}

void UpdateFlow::Timer1Timer() {
    handle(program_, false);
    handle(module_, true);
    Timer1->stop();
    updateBusy();
}

void UpdateFlow::handle(FileRun& file, bool last) {
    if (!file.ended || file.handled)
        return;
    file.handled = true;
    if (file.failed) {
        emit message(FailedText);
        return;
    }
    switch (installSignedFile(file.temp, file.target, publicKey_, file.executable)) {
    case InstallResult::Rejected:
        emit message(FailedText);
        break;
    case InstallResult::ReplaceFailed:
        emit message(NoReplaceText.arg(file.target));
        break;
    case InstallResult::Installed:
        if (last)
            emit finalLine(DoneText);
        break;
    }
}

bool UpdateFlow::transferring() const {
    return check_ || download_;
}

void UpdateFlow::updateBusy() {
    const bool busy = transferring() || Timer1->isActive();
    if (busy == busy_)
        return;
    busy_ = busy;
    emit busyChanged(busy);
}

} // namespace updater
