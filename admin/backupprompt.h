#pragma once

#include <QDialog>

class QLineEdit;

namespace ui {
struct AppContext;
}

namespace admin {

// The backup prompt shown when the program closes with automatic backups off: "备份" copies the
// database into the folder of the field, "取消" closes without a backup.
class TF_backup : public QDialog {
    Q_OBJECT
public:
    TF_backup(ui::AppContext& ctx, QWidget* parent);

private:
    void backUp();

    ui::AppContext& ctx_;
    QLineEdit* folder_;
};

// Copies the database into folder now, under a progress window over `over`.
struct BackupOutcome {
    bool made = false;
    QString problem; // why not, when it was not the folder itself (a full disk, a read error)
};
BackupOutcome backupNow(ui::AppContext& ctx, const QString& folder, QWidget* over);

} // namespace admin
