#pragma once

#include "ui/recorddialog.h"

class QLineEdit;

namespace store {
class Database;
}
namespace ui {
class AmountField;
class LookupCombo;
class DateField;
} // namespace ui

namespace accounts {

// "账户转账": records or edits one transfer. The mode comes from EditingTransferId (empty: a new
// transfer) when the dialog is created; after every save it records new transfers, keeping the
// date and both accounts and emptying the note and the amount.
class Tf_zhzz_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    Tf_zhzz_dialog(store::Database& db, const QString& EditingTransferId, QWidget* parent);

    QString editingTransferId() const { return editingTransferId_; }

protected:
    bool validate() override;
    void write() override;
    void afterSaved() override;

private:
    store::Database& db_;
    QString editingTransferId_;
    ui::DateField* date_;
    ui::LookupCombo* from_;
    ui::LookupCombo* to_;
    QLineEdit* note_;
    ui::AmountField* amount_;
};

} // namespace accounts
