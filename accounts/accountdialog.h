#pragma once

#include "ui/recorddialog.h"

class QLineEdit;

namespace store {
class Database;
}
namespace ui {
class AmountField;
}

namespace accounts {

// What the account page hands to the account dialog: EditingAccountId (empty for a new account)
// and, in edit mode, the account's name, opening amount and note as the list shows them.
struct AccountHandOver {
    QString EditingAccountId;
    QString name;
    QString opening;
    QString note;
};

// "账户管理": creates or edits one account's name (sEdit1), opening amount (sCalcEdit1) and note
// (sEdit2). The dialog keeps its mode and its values after a save, so "保存并继续添加" in new mode
// adds one more account and in edit mode saves the same account again.
class Tf_zhanghu_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    Tf_zhanghu_dialog(store::Database& db, const AccountHandOver& handOver, QWidget* parent);

    QString editingAccountId() const { return editingAccountId_; }

protected:
    bool validate() override;
    void write() override;

private:
    store::Database& db_;
    QString editingAccountId_;
    QLineEdit* name_;
    ui::AmountField* opening_;
    QLineEdit* note_;
};

} // namespace accounts
