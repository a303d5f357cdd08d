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


// Records or changes one repayment of the loan RepaymentLoanId. An empty EditingRepaymentId makes
// a new repayment; it is cleared after every successful save, so that further saves add
// repayments to the same loan.
class RepaymentDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    RepaymentDialog(QWidget* parent, store::Database& db, LoanDirection direction, const QString& editingRepaymentId,
                    const QString& repaymentLoanId);

    QString editingRepaymentId() const { return editingRepaymentId_; }
    QString repaymentLoanId() const { return repaymentLoanId_; }

protected:
    bool validate() override;
    void write() override;
    void afterSaved() override;

private:
    void load();

    store::Database& db_;
    LoanDirection direction_;
    QString editingRepaymentId_;
    QString repaymentLoanId_;
    ui::DateField* date_;
    QLineEdit* payer_;
    ui::LookupCombo* account_;
    ui::AmountField* amount_;
    QLineEdit* note_;
};

class Tf_jiechu_h : public RepaymentDialog {
    Q_OBJECT
public:
    Tf_jiechu_h(QWidget* parent, store::Database& db, const QString& editingRepaymentId, const QString& repaymentLoanId)
        : RepaymentDialog(parent, db, LoanDirection::Lent, editingRepaymentId, repaymentLoanId) {}
};

class Tf_jieru_h : public RepaymentDialog {
    Q_OBJECT
public:
    Tf_jieru_h(QWidget* parent, store::Database& db, const QString& editingRepaymentId, const QString& repaymentLoanId)
        : RepaymentDialog(parent, db, LoanDirection::Borrowed, editingRepaymentId, repaymentLoanId) {}
};

// The repayment dialog class of the direction.
RepaymentDialog* createRepaymentDialog(LoanDirection direction, QWidget* parent, store::Database& db,
                                       const QString& editingRepaymentId, const QString& repaymentLoanId);

} // namespace loans
