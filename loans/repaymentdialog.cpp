/*
 * Collects one repayment of a given loan and stores it through the loan store. The constructor
 * builds the fields and load fills them, either with defaults or from the repayment being edited.
 * A save needs validate to pass before write, which dereferences the amount and the account
 * without testing them again. afterSaved then turns the dialog to a new repayment of the same
 * loan.
 */
#include "repaymentdialog.h"
#include "loanstore.h"

#include "store/lookups.h"
#include "ui/amountfield.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"

#include "store/day.h"

#include <QLineEdit>

namespace loans {

RepaymentDialog::RepaymentDialog(QWidget* parent, store::Database& db, LoanDirection direction,
                                 const QString& editingRepaymentId, const QString& repaymentLoanId)
    : RecordDialog(parent, QString::fromUtf8(traits(direction).repaymentDialogCaption), QSize(498, 270)), db_(db),
      direction_(direction), editingRepaymentId_(editingRepaymentId), repaymentLoanId_(repaymentLoanId) {
    setObjectName(QString::fromLatin1(traits(direction).repaymentDialogClass));
    date_ = new ui::DateField(panel(), QStringLiteral("sDateEdit2"));
    payer_ = new QLineEdit(panel());
    payer_->setObjectName(QStringLiteral("sEdit1"));
    payer_->setMaxLength(50);
    account_ = new ui::LookupCombo(panel(), QStringLiteral("sDBLookupComboBox3"));
    amount_ = new ui::AmountField(panel(), 14, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    note_ = new QLineEdit(panel());
    note_->setObjectName(QStringLiteral("sEdit2"));
    note_->setMaxLength(250);

    addRow(QStringLiteral("日   期："), date_);
    addRow(QStringLiteral("还款人："), payer_);
    addRow(QStringLiteral("账   户："), account_);
    addRow(QStringLiteral("金   额："), amount_);
    addRow(QStringLiteral("备   注："), note_);

    // Comes last because load writes to the fields created above.
    load();
}

void RepaymentDialog::load() {
    // The accounts must be listed before selectId below can pick one of them.
    account_->fill(store::accountNames(db_));
    amount_->clear();
    date_->setDay(store::Clock::today());
    if (editingRepaymentId_.isEmpty())
        return;
    // If the repayment is gone, the fields keep the defaults but editingRepaymentId_ stays set, so
    // a save goes to updateRepayment, which throws, and no new repayment is added.
    const auto r = readRepayment(db_, direction_, editingRepaymentId_.toLongLong());
    if (!r)
        return; // gone meanwhile: the save reports it
    date_->setDay(r->date);
    payer_->setText(r->payer);
    note_->setText(r->note);
    amount_->setValue(r->amount);
    account_->selectId(r->accountId);
}

bool RepaymentDialog::validate() {
    // The test is whether there is an amount, not how large it is.
    if (!amount_->value())
        return refuse(amount_, QStringLiteral("请输入金额！"));
    return account_->checkSelected(QStringLiteral("账户"));
}

void RepaymentDialog::write() {
    RepaymentInput in;
    // An edit writes this loan id as well, so the repayment ends up under the loan the dialog was
    // opened for.
    in.loanId = repaymentLoanId_.toLongLong();
    in.date = date_->day();
    in.accountId = *account_->selectedId();
    in.amount = *amount_->value();
    in.payer = payer_->text();
    in.note = note_->text();
    if (editingRepaymentId_.isEmpty())
        insertRepayment(db_, direction_, in);
    else
        updateRepayment(db_, direction_, editingRepaymentId_.toLongLong(), in);
}

void RepaymentDialog::afterSaved() {
    // With the id empty, the next write inserts. The date and the account are left as they are for
    // the following repayment.
    editingRepaymentId_.clear();
    payer_->clear();
    note_->clear();
    amount_->clear();
}

// The caller gets a dialog made with new; RepaymentPanel holds it in a unique_ptr.
RepaymentDialog* createRepaymentDialog(LoanDirection direction, QWidget* parent, store::Database& db,
                                       const QString& editingRepaymentId, const QString& repaymentLoanId) {
    if (direction == LoanDirection::Lent)
        return new Tf_jiechu_h(parent, db, editingRepaymentId, repaymentLoanId);
    return new Tf_jieru_h(parent, db, editingRepaymentId, repaymentLoanId);
}

} // namespace loans
