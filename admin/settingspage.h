#pragma once

#include "ui/page.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace admin {

// The settings page "其它设置": the start page, the backup folder, the automatic backup switch,
// "数据库备份" and "数据库还原", and how many days ahead reminders look. It reads the settings each time it is shown and writes every change
// at once.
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

private:
    void startPageChosen(int index);
    void changeBackupFolder();
    void autoBackupToggled();
    void backUpNow();
    void restoreFromBackup();
    void showPrivacy();
    void makePrivate();

    QButtonGroup* startPages_;
    QLineEdit* folder_;
    QCheckBox* autoBackup_;
    QWidget* privacy_;      // shown while other users can read the data folder or the book
    QLabel* privacyText_;
    QSpinBox* reminderDays_;
};

} // namespace admin
