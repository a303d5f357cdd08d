/*
 * Lays out the window in fixed pixels and connects it to UpdateFlow, which does the work. The
 * buttons start a run or close the window; the flow's signals add to the memo, drive the gauge and
 * switch the upgrade button. A gauge maximum of 0 marks a download of unknown size: downloadBegun
 * sets it, and the two later slots test for it.
 */
#include "tform1.h"

#include "messagememo.h"
#include "picturepanel.h"
#include "updateflow.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

namespace updater {

// Members are initialised in the order the header declares them, so messageGroup_ has to stay
// before memo_, which takes it as parent. The parents delete the child objects.
TForm1::TForm1(const UpdaterSetup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      flow_(new UpdateFlow(setup, this)), picture_(new PicturePanel(this)),
      messageGroup_(new QGroupBox(QStringLiteral("软件升级信息"), this)), memo_(new MessageMemo(messageGroup_)),
      updateButton_(new QPushButton(QStringLiteral("升级"), this)),
      quitButton_(new QPushButton(QStringLiteral("退出"), this)), gauge_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("栎栎家庭理财软件自动升级工具"));
    setFixedSize(496, 283);

    picture_->setObjectName(QStringLiteral("Panel1"));
    picture_->setGeometry(0, 0, 153, 283);

    messageGroup_->setObjectName(QStringLiteral("GroupBox1"));
    messageGroup_->setGeometry(157, 4, 335, 204);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setAccessibleName(messageGroup_->title());
    // Relative to the group box: 8, 20 here is 165, 24 in the window.
    memo_->setGeometry(8, 20, 319, 176);
    memo_->setText(QStringLiteral("欢迎使用栎栎家庭理财软件在线升级工具!!!"));

    updateButton_->setObjectName(QStringLiteral("BitBtn1"));
    updateButton_->setGeometry(306, 214, 90, 28);
    // Set before the window is first shown, so the style sheet sees it; a later change would need
    // the button polished again.
    updateButton_->setProperty("primary", true);
    quitButton_->setObjectName(QStringLiteral("BitBtn3"));
    quitButton_->setGeometry(402, 214, 90, 28);

    gauge_->setObjectName(QStringLiteral("g"));
    gauge_->setAccessibleName(QStringLiteral("升级进度"));
    gauge_->setGeometry(157, 251, 335, 25);
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setFormat(QStringLiteral("%p%"));
    gauge_->setTextVisible(true);
    gauge_->setAlignment(Qt::AlignCenter);

    connect(updateButton_, &QPushButton::clicked, this, &TForm1::startUpdate);
    connect(quitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(flow_, &UpdateFlow::message, memo_, &MessageMemo::appendMessage);
    connect(flow_, &UpdateFlow::finalLine, memo_, &MessageMemo::addLine);
    connect(flow_, &UpdateFlow::workBegin, this, &TForm1::downloadBegun);
    connect(flow_, &UpdateFlow::work, this, &TForm1::downloadProgressed);
    connect(flow_, &UpdateFlow::workEnd, this, &TForm1::downloadEnded);
    // One run at a time: "升级" waits until the last file is handled.
    connect(flow_, &UpdateFlow::busyChanged, updateButton_, [this](bool busy) { updateButton_->setEnabled(!busy); });

    // Looked at once here, while start() probes the folder again on each run, so rights lost in
    // between are still noticed.
    if (!flow_->folderWritable()) {
        memo_->appendMessage(flow_->readOnlyFolderText());
        updateButton_->setEnabled(false);
    }
}

void TForm1::startUpdate() {
    flow_->start();
}

void TForm1::downloadBegun(qint64 expectedBytes) {
    // An unknown size shows as a busy bar until the transfer ends.
    const int max = expectedBytes > 0 ? int(qMin<qint64>(expectedBytes, std::numeric_limits<int>::max())) : 0;
    // QProgressBar counts in int, so a file of 3000000000 bytes gets the maximum 2147483647 and
    // the bar is full before the transfer ends.
    gauge_->setRange(0, max);
    gauge_->setValue(0);
}

void TForm1::downloadProgressed(qint64 bytesSoFar) {
    // QProgressBar ignores a value above its maximum, so bytes beyond the announced size are
    // capped to show as full.
    if (gauge_->maximum() > 0)
        gauge_->setValue(int(qMin<qint64>(bytesSoFar, gauge_->maximum())));
}

void TForm1::downloadEnded(bool failed) {
    // Ends the busy bar at 100% or, after a failure, at 0%. With a known size the gauge stays
    // where the last progress left it.
    if (gauge_->maximum() == 0) {
        gauge_->setRange(0, 1);
        gauge_->setValue(failed ? 0 : 1);
    }
}

} // namespace updater
