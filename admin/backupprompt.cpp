/*
 * Runs a backup under a progress window and offers it in a small dialog. backupNow turns the
 * exceptions of backups::write into a BackupOutcome with three states: made, failed with a problem
 * text, or neither, which means that the folder was unsuitable. The dialog's backUp picks its
 * message from that state, and other callers can use backupNow without the dialog.
 */
#include "backupprompt.h"
#include "backupfiles.h"

#include "store/database.h"
#include "ui/appcontext.h"
#include "ui/errortext.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/progresswindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

BackupOutcome backupNow(ui::AppContext& ctx, const QString& folder, QWidget* over) {
    try {
        ui::ProgressWindow progress(over, QStringLiteral("正在备份数据库…"));
        // runAside must have finished the copy by the time it returns, because write commits the
        // file right after it.
        backups::write(ctx.db, folder, QDateTime::currentDateTime(),
                       [&](const std::function<void(const backups::CopyProgress&)>& copy) { progress.runAside(copy); });
        return {true, {}};
    } catch (const backups::FolderError&) {
        return {};
    } catch (const std::exception& e) {
        return {false, ui::errorText(QString::fromUtf8(e.what()))};
    }
}

TF_backup::TF_backup(ui::AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), folder_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TF_backup"));
    setWindowTitle(QStringLiteral("栎栎理财软件数据库备份"));
    // The flags are spelled out so that the title bar has a close button but none to minimise or
    // maximise, in keeping with the fixed size set below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* title = new QLabel(QStringLiteral("数据库备份"), this);
    title->setObjectName(QStringLiteral("sLabel1"));
    QFont f = title->font();
    f.setPixelSize(18);
    f.setBold(true);
    title->setFont(f);

    auto* pathLabel = new QLabel(QStringLiteral("备份路径："), this);
    folder_->setObjectName(QStringLiteral("sEdit1"));
    folder_->setAccessibleName(pathLabel->text());
    folder_->setMinimumWidth(300);
    pathLabel->setBuddy(folder_);
    // Only prefills the field. An edited path goes to backupNow for this one backup and is not
    // written back to the settings.
    folder_->setText(backups::folderSetting(ctx_.settings));

    auto* backup = new QPushButton(QStringLiteral("备份"), this);
    backup->setObjectName(QStringLiteral("Button1"));
    backup->setProperty("primary", true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {backup, cancel}) {
        b->setAccessibleName(b->text());
        // QDialog lets Enter press an auto-default button. With that off for both, Enter in the
        // path field neither starts a backup nor closes the window.
        b->setAutoDefault(false);
        b->setMinimumSize(80, 28);
    }

    auto* note1 = new QLabel(QStringLiteral("备份路径设置，请在【用户设置】-【其它设置】里面管理"), this);
    auto* note2 = new QLabel(QStringLiteral("如果你不想弹出本提示，请到[用户设置]-[其它设置]里面设定自动备份！"), this);
    for (QLabel* n : {note1, note2})
        n->setStyleSheet(QStringLiteral("color: #6B7D78;"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(folder_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(backup);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);
    layout->addWidget(note1);
    layout->addWidget(note2);
    // Has to follow the filling of the layout, since sizeHint depends on its contents. A hinted
    // width of 380 becomes 460, one of 520 stays, and the height is taken as hinted.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    connect(backup, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { backUp(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only success closes the dialog. After either kind of failure it stays open, so the user can
// correct the path and press the button again.
void TF_backup::backUp() {
    const BackupOutcome outcome = backupNow(ctx_, folder_->text(), this);
    if (outcome.made) {
        ui::msg::info(this, QStringLiteral("数据库备份成功！"));
        accept();
    } else if (!outcome.problem.isEmpty()) {
        ui::msg::error(this, outcome.problem);
    } else {
        ui::msg::info(this, QStringLiteral("请在【用户设置】-【其它设置】里设置备份路径！"));
    }
}

} // namespace admin
