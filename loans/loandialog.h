#pragma once

#include "loandirection.h"

#include "ui/recorddialog.h"

class QLineEdit;

namespace store {
class Database;
}
namespace ui {
class LookupCombo;
class AmountField;
class DateField;
} // namespace ui

namespace loans {


// Records or changes one loan. An empty EditingLoanId makes a new loan; after every successful
// save it is cleared, so that further saves add new loans with the same dates, member and account.
class LoanDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    LoanDialog(QWidget* parent, store::Database& db, LoanDirection direction, const QString& editingLoanId);

    QString editingLoanId() const { return editingLoanId_; }

protected:
    bool validate() override;
    void write() override;
    void afterSaved() override;

private:
    void load();

    store::Database& db_;
    LoanDirection direction_;
    QString editingLoanId_;
    ui::DateField* date_;
    ui::LookupCombo* member_;
    ui::LookupCombo* account_;
    QLineEdit* counterpart_;
    ui::AmountField* amount_;
    ui::DateField* expectedDate_;
    QLineEdit* note_;
};

class Tf_jiechu_dialog : public LoanDialog {
    Q_OBJECT
public:
    Tf_jiechu_dialog(QWidget* parent, store::Database& db, const QString& editingLoanId)
        : LoanDialog(parent, db, LoanDirection::Lent, editingLoanId) {}
};

class Tf_jieru_dialog : public LoanDialog {
    Q_OBJECT
public:
    Tf_jieru_dialog(QWidget* parent, store::Database& db, const QString& editingLoanId)
        : LoanDialog(parent, db, LoanDirection::Borrowed, editingLoanId) {}
};

// The loan dialog class of the direction.
LoanDialog* createLoanDialog(LoanDirection direction, QWidget* parent, store::Database& db,
                             const QString& editingLoanId);

} // namespace loans
