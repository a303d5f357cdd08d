#include "tform1.h"

#include "messagememo.h"
#include "picturepanel.h"
#include "updateflow.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

namespace updater {

TForm1::TForm1(const UpdaterSetup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      flow_(new UpdateFlow(setup, this)), Panel1(new PicturePanel(this)),
      GroupBox1(new QGroupBox(QStringLiteral("软件升级信息"), this)), Memo1(new MessageMemo(GroupBox1)),
      BitBtn1(new QPushButton(QStringLiteral("升级"), this)), BitBtn3(new QPushButton(QStringLiteral("退出"), this)),
      g(new QProgressBar(this)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("栎栎家庭理财软件自动升级工具"));
    setFixedSize(496, 283);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 153, 283);

    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(157, 4, 335, 204);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(GroupBox1->title());
    Memo1->setGeometry(8, 20, 319, 176);
    Memo1->setText(QStringLiteral("欢迎使用栎栎家庭理财软件在线升级工具!!!"));

    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(306, 214, 90, 28);
    BitBtn1->setProperty("primary", true);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(402, 214, 90, 28);

    g->setObjectName(QStringLiteral("g"));
    g->setAccessibleName(QStringLiteral("升级进度"));
    g->setGeometry(157, 251, 335, 25);
    g->setRange(0, 100);
    g->setValue(0);
    g->setFormat(QStringLiteral("%p%"));
    g->setTextVisible(true);
    g->setAlignment(Qt::AlignCenter);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(flow_, &UpdateFlow::message, Memo1, &MessageMemo::appendMessage);
    connect(flow_, &UpdateFlow::finalLine, Memo1, &MessageMemo::addLine);
    connect(flow_, &UpdateFlow::workBegin, this, &TForm1::IdHTTP1WorkBegin);
    connect(flow_, &UpdateFlow::work, this, &TForm1::IdHTTP1Work);
    connect(flow_, &UpdateFlow::workEnd, this, &TForm1::IdHTTP1WorkEnd);
    // One run at a time: "升级" waits until the last file is handled.
    connect(flow_, &UpdateFlow::busyChanged, BitBtn1, [this](bool busy) { BitBtn1->setEnabled(!busy); });

    if (!flow_->folderWritable()) {
        Memo1->appendMessage(flow_->readOnlyFolderText());
        BitBtn1->setEnabled(false);
    }
}

void TForm1::BitBtn1Click() {
    flow_->start();
}

void TForm1::IdHTTP1WorkBegin(qint64 expectedBytes) {
    // An unknown size shows as a busy bar until the transfer ends.
    const int max = expectedBytes > 0 ? int(qMin<qint64>(expectedBytes, std::numeric_limits<int>::max())) : 0;
    g->setRange(0, max);
    g->setValue(0);
}

void TForm1::IdHTTP1Work(qint64 bytesSoFar) {
    if (g->maximum() > 0)
        g->setValue(int(qMin<qint64>(bytesSoFar, g->maximum())));
}

void TForm1::IdHTTP1WorkEnd(bool failed) {
    if (g->maximum() == 0) {
        g->setRange(0, 1);
        g->setValue(failed ? 0 : 1);
    }
}

} // namespace updater
