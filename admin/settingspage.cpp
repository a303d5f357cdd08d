/*
 * Builds the settings page and carries out what its controls ask for: start page, backup folder
 * and close-time backup, reminder days, the book's password, backup and restore. Simple settings
 * are written as soon as a control changes, so there is no save step, and pageShown() reads them
 * back into the controls. The password actions share one path: confirm or choose a password,
 * re-key under a progress window, then report. A restore replaces the book under the running
 * program and therefore ends with the program's exit.
 */
#include "settingspage.h"
#include "backupfiles.h"
#include "backupprompt.h"
#include "bookpassword.h"
#include "bookpassworddialog.h"
#include "restore.h"

#include "store/appsettings.h"
#include "store/database.h"
#include "store/password.h"
#include "store/privatefiles.h"
#include "store/settings.h"
#include "ui/appcontext.h"
#include "ui/guard.h"
#include "ui/progresswindow.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace admin {

namespace {
// The position in this list is the button's id and the number stored as the start page, so
// reordering the entries would change the meaning of settings already saved. The loop that makes
// the buttons counts to 7, the length of the list.
const char* const StartPageNames[] = {"欢迎页", "我的主页", "我要记账", "账户信息", "收支计划", "工具大全", "用户设置"};

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setMinimumHeight(28);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

// Creates the controls first, then the layouts, and makes the connections last, so that nothing
// set up here runs a handler. The stored values arrive later, in pageShown().
Tf_sysset::Tf_sysset(ui::AppContext& ctx, QWidget* parent)
    : Page(ctx, parent), startPages_(new QButtonGroup(this)), folder_(new QLineEdit(this)),
      autoBackup_(new QCheckBox(QStringLiteral("每次关闭软件时自动备份数据库到默认路径，并删除10天前的备份！"), this)),
      privacy_(new QWidget(this)), privacyText_(new QLabel(privacy_)) {
    setObjectName(QStringLiteral("Tf_sysset"));

    auto* group = new QGroupBox(QStringLiteral("1、软件初始界面设置"), this);
    group->setObjectName(QStringLiteral("sRadioGroup1"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(12, 14, 12, 10);
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(StartPageNames[i]), group);
        r->setObjectName(QStringLiteral("sRadioGroup1_%1").arg(i));
        r->setAccessibleName(r->text());
        // The id equals the index into StartPageNames; idClicked passes it on to
        // startPageChosen().
        startPages_->addButton(r, i);
        row->addWidget(r);
    }

    auto* heading = new QLabel(QStringLiteral("2、数据库自动备份路径设置："), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* folderLabel = new QLabel(QStringLiteral("数据库自动备份默认路径："), this);
    folder_->setObjectName(QStringLiteral("sEdit1"));
    folder_->setAccessibleName(folderLabel->text());
    folderLabel->setBuddy(folder_);
    auto* chooseFolder = makeButton(this, QStringLiteral("设置默认备份路径"), QStringLiteral("sSpeedButton1"));
    chooseFolder->setMinimumWidth(130);
    autoBackup_->setObjectName(QStringLiteral("CheckBox1"));
    autoBackup_->setAccessibleName(autoBackup_->text());
    auto* backup = makeButton(this, QStringLiteral("数据库备份"), QStringLiteral("Button7"));
    auto* restore = makeButton(this, QStringLiteral("数据库还原"), QStringLiteral("Button8"));
    backup->setMinimumWidth(110);
    restore->setMinimumWidth(110);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(chooseFolder);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(backup);
    buttonRow->addWidget(restore);
    buttonRow->addStretch(1);

    auto* backupBox = new QGroupBox(this);
    auto* backupLayout = new QVBoxLayout(backupBox);
    backupLayout->setContentsMargins(12, 12, 12, 12);
    backupLayout->setSpacing(10);
    backupLayout->addWidget(heading);
    backupLayout->addLayout(folderRow);
    backupLayout->addWidget(autoBackup_);
    backupLayout->addLayout(buttonRow);

    auto* reminderBox = new QGroupBox(QStringLiteral("3、提醒设置"), this);
    auto* reminderRow = new QHBoxLayout(reminderBox);
    reminderRow->setContentsMargins(12, 14, 12, 10);
    auto* reminderLabel = new QLabel(QStringLiteral("借款到期、计划结束提前提醒天数："), reminderBox);
    reminderDays_ = new QSpinBox(reminderBox);
    reminderDays_->setObjectName(QStringLiteral("reminderDays"));
    // The spin box itself keeps the days within 0 to 60, so the handler that stores them does no
    // range check.
    reminderDays_->setRange(0, 60);
    reminderDays_->setSuffix(QStringLiteral(" 天"));
    reminderDays_->setAccessibleName(reminderLabel->text());
    reminderLabel->setBuddy(reminderDays_);
    reminderRow->addWidget(reminderLabel);
    reminderRow->addWidget(reminderDays_);
    reminderRow->addStretch(1);

    auto* bookBox = new QGroupBox(QStringLiteral("4、数据密码"), this);
    bookBox->setObjectName(QStringLiteral("bookPasswordBox"));
    auto* bookRow = new QHBoxLayout(bookBox);
    bookRow->setContentsMargins(12, 14, 12, 10);
    bookState_ = new QLabel(bookBox);
    bookState_->setObjectName(QStringLiteral("bookPasswordState"));
    bookState_->setWordWrap(true);
    protect_ = makeButton(bookBox, QStringLiteral("设置数据密码"), QStringLiteral("protectBook"));
    change_ = makeButton(bookBox, QStringLiteral("修改数据密码"), QStringLiteral("changeBookPassword"));
    unprotect_ = makeButton(bookBox, QStringLiteral("取消数据密码"), QStringLiteral("removeBookPassword"));
    bookRow->addWidget(bookState_, 1);
    for (QPushButton* b : {protect_, change_, unprotect_}) {
        b->setMinimumWidth(110);
        bookRow->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(14);
    layout->addWidget(group);
    layout->addWidget(backupBox);
    layout->addWidget(reminderBox);
    layout->addWidget(bookBox);

    privacyText_->setObjectName(QStringLiteral("privacyText"));
    privacyText_->setWordWrap(true);
    privacyText_->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto* privateButton = makeButton(privacy_, QStringLiteral("设为仅自己可读"), QStringLiteral("makePrivate"));
    privateButton->setMinimumWidth(130);
    auto* privacyRow = new QHBoxLayout(privacy_);
    privacyRow->setContentsMargins(0, 0, 0, 0);
    privacyRow->addWidget(privacyText_, 1);
    privacyRow->addWidget(privateButton);
    // Stays hidden until showPrivacy() finds files that other users can read.
    privacy_->hide();
    layout->addWidget(privacy_);
    layout->addStretch(1);

    // idClicked and QCheckBox::clicked report user clicks only, so pageShown() can set these
    // controls without writing settings. The spin box's valueChanged also fires for setValue(),
    // which is why pageShown() blocks it.
    connect(startPages_, &QButtonGroup::idClicked, this,
            [this](int id) { ui::guard(this, [&] { startPageChosen(id); }); });
    connect(chooseFolder, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { changeBackupFolder(); }); });
    connect(autoBackup_, &QCheckBox::clicked, this, [this] { ui::guard(this, [&] { autoBackupToggled(); }); });
    // Written as this->ctx() because plain ctx here names the constructor's parameter, not the
    // page's method.
    connect(reminderDays_, &QSpinBox::valueChanged, this, [this](int days) {
        ui::guard(this, [this, days] { store::appsettings::setReminderDays(this->ctx().settings, days); });
    });
    connect(backup, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { backUpNow(); }); });
    connect(restore, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { restoreFromBackup(); }); });
    connect(privateButton, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { this->makePrivate(); }); });
    connect(protect_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { protectBook(); }); });
    connect(change_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { changeBookPassword(); }); });
    connect(unprotect_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { removeBookPassword(); }); });
}

// Reads the state from the settings and shows either the button that sets a password or the two
// that change and remove it, never all three.
void Tf_sysset::showBookPassword() {
    const bool on = store::appsettings::bookProtected(ctx().settings);
    bookState_->setText(on ? QStringLiteral("账本已由数据密码保护：每次启动先输入数据密码，复制走的账本和此后的备份没有它打不开。")
                           : QStringLiteral("账本还没有数据密码：拿到整个数据文件夹的人就能打开账本。"));
    bookState_->setAccessibleName(bookState_->text());
    protect_->setVisible(!on);
    change_->setVisible(on);
    unprotect_->setVisible(on);
}

namespace {
// Runs a re-key under the progress window; a failure is told and leaves the book as it was.
bool rekeyAside(QWidget* over, const QString& label, const std::function<void(const bookpassword::Options&)>& step,
                const std::function<void()>& afterSwap) {
    try {
        // Lives inside the try block, so the progress window is already gone when the catch shows
        // its message. Exceptions other than BackupError travel on to the ui::guard around the
        // button's handler.
        ui::ProgressWindow progress(over, label);
        bookpassword::Options o;
        // Refers to the local window, so `step` must not keep the options beyond its own call.
        o.run = [&](const std::function<void(const backups::CopyProgress&)>& work) { progress.runAside(work); };
        o.afterSwap = afterSwap;
        step(o);
        return true;
    } catch (const backups::BackupError& e) {
        ui::msg::error(over, e.message());
        return false;
    }
}
} // namespace

// Warns first, because a forgotten password cannot be recovered, then asks for the new one.
// Declining either leaves the book and the settings as they are.
void Tf_sysset::protectBook() {
    if (!ui::msg::question(this,
                           QStringLiteral("设置数据密码后，每次启动都要先输入它，复制走的账本文件夹和此后的备份没有它打不开。\n"
                                          "请务必记住数据密码：忘记后账本和此后的备份都无法再打开，任何人都无法找回。\n"
                                          "是否继续？"),
                           QStringLiteral("数据密码")))
        return;
    const auto password = chosenPassword(false);
    if (!password)
        return;
    if (rekeyAside(this, QStringLiteral("正在设置数据密码…"),
                   [&](const bookpassword::Options& o) {
                       bookpassword::protect(ctx().db, ctx().settings, password->text(), bookLimits(), o);
                   },
                   [this] { bookSwapped(); }))
        ui::msg::info(this, QStringLiteral("数据密码设置成功！以后每次启动先输入数据密码。"));
    // Also after a failure, so that the buttons follow the stored state and not the expected one.
    showBookPassword();
}

// Derives a key from the typed password with the salt and limits of the book, and compares it with
// the key of the open connection. The book need not be opened a second time for this. Cancelling
// gives false without a message; a wrong password is told here, so callers just return.
bool Tf_sysset::currentPasswordConfirmed() {
    auto typed = askCurrentPassword();
    if (!typed)
        return false;
    const store::SecretText password(*typed);
    // Wiped before the derivation starts, so that the plain string does not stay around while it
    // runs.
    store::wipe(*typed);
    const QString book = ctx().db.path();
    const auto limits = store::bookkey::readLimits(book).value_or(store::bookkey::shippedLimits());
    // Filled by the work below and read only after runAside() has returned; if that throws, the
    // comparison is never reached.
    std::optional<store::SecretText> derived;
    {
        // The enclosing block closes this window before the wrong-password message can appear.
        ui::ProgressWindow progress(this, QStringLiteral("正在核对数据密码…"));
        progress.runAside(
            [&](const ui::Progress&) { derived.emplace(store::bookkey::keyFor(book, password.text(), limits)); });
    }
    if (derived->text() == ctx().db.key().text())
        return true;
    ui::msg::info(this, store::bookkey::WrongPassword().message());
    return false;
}

// The current password is asked for before the new one, so someone at an unlocked program cannot
// set a new password without knowing the old.
void Tf_sysset::changeBookPassword() {
    if (!currentPasswordConfirmed())
        return;
    const auto password = chosenPassword(true);
    if (!password)
        return;
    // The state label needs no refresh here: the book was protected before and stays so whether
    // the change succeeds or fails.
    if (rekeyAside(this, QStringLiteral("正在修改数据密码…"),
                   [&](const bookpassword::Options& o) { bookpassword::change(ctx().db, password->text(), o); },
                   [this] { bookSwapped(); })) {
        // Only after success, since a failed change leaves the old password valid. The callback is
        // optional.
        if (ctx().forgetBookPassword)
            ctx().forgetBookPassword();
        ui::msg::info(this, QStringLiteral("数据密码修改成功！"));
    }
}

void Tf_sysset::removeBookPassword() {
    // The operands of || run in order: the current password is asked for only once the user has
    // agreed to the removal.
    if (!ui::msg::question(this,
                           QStringLiteral("取消数据密码后，账本改用保存在 sys_set.ini 中的密钥，拿到整个数据文件夹的人就能打开账本。\n"
                                          "是否确定取消数据密码？"),
                           QStringLiteral("数据密码")) ||
        !currentPasswordConfirmed())
        return;
    if (rekeyAside(this, QStringLiteral("正在取消数据密码…"),
                   [&](const bookpassword::Options& o) { bookpassword::remove(ctx().db, ctx().settings, o); },
                   [this] { bookSwapped(); })) {
        // The book no longer opens with the password from here on, so it is not to be remembered
        // any longer.
        if (ctx().forgetBookPassword)
            ctx().forgetBookPassword();
        ui::msg::info(this, QStringLiteral("已取消数据密码。"));
    }
    showBookPassword();
}

// Moves the choice out of the plain string that choosePassword() returns into a SecretText and
// wipes the string. An empty optional means that the user cancelled.
std::optional<store::SecretText> Tf_sysset::chosenPassword(bool changing) {
    auto chosen = choosePassword(changing);
    if (!chosen)
        return std::nullopt;
    // std::in_place builds the SecretText directly inside the optional, with no temporary one to
    // copy or move.
    std::optional<store::SecretText> held(std::in_place, *chosen);
    store::wipe(*chosen);
    return held;
}

// `changing` only puts a request for the new password in front; the warning about forgetting it
// appears in both cases.
std::optional<QString> Tf_sysset::choosePassword(bool changing) {
    BookPasswordDialog dialog(BookPasswordDialog::Mode::Choose,
                              (changing ? QStringLiteral("请输入新的数据密码。") : QString()) +
                                  QStringLiteral("忘记数据密码后，账本和此后的备份都无法再打开，任何人都无法找回。"),
                              this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

std::optional<QString> Tf_sysset::askCurrentPassword() {
    BookPasswordDialog dialog(BookPasswordDialog::Mode::Ask, QStringLiteral("请先输入现在的数据密码："), this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

// Answers restoreDatabase(), which passes false for the first question and true after a password
// that opened nothing. Cancelling returns nullopt, which ends the restore with an error and leaves
// the book as it is.
std::optional<QString> Tf_sysset::askBackupPassword(bool again) {
    BookPasswordDialog dialog(BookPasswordDialog::Mode::Ask,
                              again ? QStringLiteral("密码不对，这个备份打不开。请输入做这个备份时的数据密码（或当时的数据库密码）：")
                                    : QStringLiteral("这个备份的密码与现在的账本不同。请输入做这个备份时的数据密码（或当时的数据库密码）："),
                              this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

// An empty list hides the strip and leaves its old text alone, as nobody sees it. Otherwise the
// files are listed with the platform's own separators.
void Tf_sysset::showPrivacy() {
    const QStringList open = store::filesOthersCanRead(ctx().db.path());
    privacy_->setVisible(!open.isEmpty());
    if (open.isEmpty())
        return;
    QStringList names;
    for (const QString& f : open)
        names << QDir::toNativeSeparators(f);
    privacyText_->setText(QStringLiteral("这台电脑上的其他用户可以读取您的账本：%1").arg(names.join(QStringLiteral("、"))));
    privacyText_->setAccessibleName(privacyText_->text());
}

void Tf_sysset::makePrivate() {
    const QStringList failed = store::makeFilesPrivate(ctx().db.path());
    // Asks the file system anew instead of assuming success: the strip disappears only if no file
    // is readable by others any more. Files whose permissions could not be changed are reported
    // after that.
    showPrivacy();
    if (!failed.isEmpty())
        ui::msg::error(this, QStringLiteral("无法更改以下文件的权限：%1").arg(failed.join(QStringLiteral("、"))));
}

// Unlike the member list, which loads once, this page reads its values again on each call, so
// changes made elsewhere show up.
void Tf_sysset::pageShown() {
    const store::Settings& s = ctx().settings;
    const int start = s.readInt(QLatin1String(store::mainset::StartPage), 0);
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // while each button is set. A stored 2 checks only the third button; a number outside 0 to 6
    // leaves none checked.
    startPages_->setExclusive(false);
    for (QAbstractButton* b : startPages_->buttons())
        b->setChecked(startPages_->id(b) == start);
    startPages_->setExclusive(true);
    folder_->setText(backups::folderSetting(s));
    autoBackup_->setChecked(s.readBool(QLatin1String(store::mainset::AutoBackup), false));
    showPrivacy();
    showBookPassword();
    // Blocks until the function ends. setValue() also clamps to the spin box's range, and the
    // clamped number is not written back either.
    const QSignalBlocker quiet(reminderDays_); // showing the setting is no change of it
    reminderDays_->setValue(store::appsettings::reminderDays(s));
}

void Tf_sysset::startPageChosen(int index) {
    ctx().settings.writeInt(QLatin1String(store::mainset::StartPage), index);
}

void Tf_sysset::changeBackupFolder() {
    const QString folder = pickFolder();
    // An empty path means that the folder dialog was cancelled; the field and the setting keep
    // their values.
    if (folder.isEmpty())
        return;
    folder_->setText(folder);
    ctx().settings.writeText(QLatin1String(store::mainset::BackupFolder), folder);
}

void Tf_sysset::autoBackupToggled() {
    if (folder_->text().isEmpty()) {
        ui::msg::info(this, QStringLiteral("请先设置默认备份路径!"));
        return;
    }
    ctx().settings.writeBool(QLatin1String(store::mainset::AutoBackup), autoBackup_->isChecked());
}

void Tf_sysset::backUpNow() {
    // Backs up to the folder now in the field, which need not be the stored one.
    const BackupOutcome outcome = backupNow(ctx(), folder_->text(), this);
    // Three outcomes: a backup was made, it failed with a reason, or there is neither, in which
    // case the user is asked to choose a path again.
    if (outcome.made)
        ui::msg::info(this, QStringLiteral("数据库备份成功！"));
    else if (!outcome.problem.isEmpty())
        ui::msg::error(this, outcome.problem);
    else
        ui::msg::info(this, QStringLiteral("请重新选择备份路径！"));
}

// After the confirmation the restore runs under a progress window. A failure is told and the
// program carries on with the old book; a success leaves the connection read-only, so the program
// has to end.
void Tf_sysset::restoreFromBackup() {
    const QString file = pickBackupFile();
    if (file.isEmpty())
        return;
    if (!ui::msg::question(this, QStringLiteral("还原数据后将覆盖现有数据，是否确定还原数据库？"),
                           QStringLiteral("系统提示")))
        return;
    try {
        ui::ProgressWindow progress(this, QStringLiteral("正在还原数据库…"));
        // a backup made before the book had its password opens with the text key of then
        const store::SecretText textKey = store::appsettings::databasePassword(ctx().settings);
        // The keys are tried in this order after the book's own: the text key from the settings,
        // then FirstKey. Only if none fits is the user asked.
        restoreDatabase(ctx().db, file, {textKey.text(), QString::fromLatin1(store::appsettings::FirstKey)},
                        [this](bool again) { return askBackupPassword(again); },
                        [&](const std::function<void(const backups::CopyProgress&)>& copy) { progress.runAside(copy); });
    } catch (const backups::BackupError& e) {
        ui::msg::error(this, e.message());
        return;
    }
    // Set before the message box, which runs its own event loop, so the flag already holds while
    // the user is reading.
    ctx().skipCloseTimeBackup = true;
    ui::msg::info(this, QStringLiteral("数据库还原成功，请关闭软件，再打开!"));
    endProgram();
}

QString Tf_sysset::pickFolder() {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("请指定文件夹"), QString(),
                                             QFileDialog::ShowDirsOnly);
}

// Returns an empty string on cancel, which the caller takes as no choice. The name filter only
// narrows what is listed; whether the file really is a backup is settled in restoreDatabase().
QString Tf_sysset::pickBackupFile() {
    QFileDialog dialog(this, QStringLiteral("数据库还原"), QString(), QStringLiteral("备份文件(*.xbak)"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("xbak"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

// exit() makes the event loop return but comes back to its caller first, so code after this call
// would still run.
void Tf_sysset::endProgram() {
    // At once: the main window's close (and with it the close-time backup) does not run.
    QCoreApplication::exit(0);
}

} // namespace admin
