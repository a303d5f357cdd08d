#pragma once

#include "store/bookkey.h"
#include "ui/page.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace admin {

// The settings page "其它设置": the start page, the backup folder, the automatic backup switch,
// "数据库备份" and "数据库还原", how many days ahead reminders look, and the book password. It reads
// the settings each time it is shown and writes every change at once.
class Tf_sysset : public ui::Page {
    Q_OBJECT
public:
    Tf_sysset(ui::AppContext& ctx, QWidget* parent);

protected:
    void pageShown() override;

    // The system dialogs and the end of the program, replaceable in tests. An empty text is Cancel.
    virtual QString pickFolder();
    virtual QString pickBackupFile();
    virtual void endProgram();
    // The book password chosen (twice) or the one a backup was made with; nullopt is Cancel.
    virtual std::optional<QString> choosePassword(bool changing);
    virtual std::optional<QString> askBackupPassword(bool again);
    virtual std::optional<QString> askCurrentPassword();
    // How slow the key derivation of a newly protected book is: the shipped limits; tests lower them.
    virtual store::bookkey::Limits bookLimits() const { return store::bookkey::shippedLimits(); }
    // Test seam: runs between the swap of a re-keyed book and its reopening.
    virtual void bookSwapped() {}

private:
    void startPageChosen(int index);
    void changeBackupFolder();
    void autoBackupToggled();
    void backUpNow();
    void restoreFromBackup();
    void showPrivacy();
    void makePrivate();
    void showBookPassword();
    std::optional<store::SecretText> chosenPassword(bool changing); // choosePassword() in a wiped buffer
    bool currentPasswordConfirmed(); // asked before the password is changed or taken off
    void protectBook();
    void changeBookPassword();
    void removeBookPassword();

    QButtonGroup* startPages_;
    QLineEdit* folder_;
    QCheckBox* autoBackup_;
    QWidget* privacy_;      // shown while other users can read the data folder or the book
    QLabel* privacyText_;
    QSpinBox* reminderDays_;
    QLabel* bookState_;
    QPushButton* protect_;
    QPushButton* change_;
    QPushButton* unprotect_;
};

} // namespace admin
