/*
 * Shows the form for one loan and stores it as a new or a changed record. The constructor builds
 * the fields with the direction's labels, then load() fills them; validate() must pass before
 * write() collects them into a LoanInput, and afterSaved() readies the form for another entry.
 * editingLoanId_ steers all of this: empty means insert, otherwise it is the id to read and
 * update.
 */
#include "loandialog.h"
#include "loanstore.h"

#include "store/lookups.h"
#include "ui/amountfield.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"

#include "store/day.h"

#include <QLineEdit>

namespace loans {

LoanDialog::LoanDialog(QWidget* parent, store::Database& db, LoanDirection direction, const QString& editingLoanId)
    : RecordDialog(parent, QString::fromUtf8(traits(direction).dialogCaption), QSize(498, 316)), db_(db),
      direction_(direction), editingLoanId_(editingLoanId) {
    const LoanTraits& t = traits(direction);
    setObjectName(QString::fromLatin1(t.dialogClass));
    setSavedMessage(QStringLiteral("保存成功"));
    date_ = new ui::DateField(panel(), QStringLiteral("sDateEdit2"));
    member_ = new ui::LookupCombo(panel(), QStringLiteral("sDBLookupComboBox1"));
    account_ = new ui::LookupCombo(panel(), QStringLiteral("sDBLookupComboBox3"));
    counterpart_ = new QLineEdit(panel());
    counterpart_->setObjectName(QStringLiteral("sEdit1"));
    // QLineEdit cuts longer text at this length, setText() included, so the limit also applies to
    // what load() puts in.
    counterpart_->setMaxLength(50);
    amount_ = new ui::AmountField(panel(), 14, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    expectedDate_ = new ui::DateField(panel(), QStringLiteral("sDateEdit1"));
    note_ = new QLineEdit(panel());
    note_->setObjectName(QStringLiteral("sEdit2"));
    note_->setMaxLength(250);

    addRow(QString::fromUtf8(t.dateLabel), date_);
    addRow(QString::fromUtf8(t.memberLabel), member_);
    addRow(QString::fromUtf8(t.accountLabel), account_);
    addRow(QString::fromUtf8(t.counterpartLabel), counterpart_);
    addRow(QString::fromUtf8(t.amountLabel), amount_);
    addRow(QStringLiteral("预计还款日期："), expectedDate_);
    addRow(QString::fromUtf8(t.noteLabel), note_);

    // Needs every field to exist already, so it comes last.
    load();
}

void LoanDialog::load() {
    member_->fill(store::memberNames(db_));
    account_->fill(store::accountNames(db_));
    amount_->clear();
    const QDate today = store::Clock::today();
    // Today's date is the default for a new loan; a loan that is found overwrites both dates
    // below.
    date_->setDay(today);
    expectedDate_->setDay(today);
    if (editingLoanId_.isEmpty())
        return;
    const auto loan = readLoan(db_, direction_, editingLoanId_.toLongLong());
    if (!loan)
        return; // gone meanwhile: the save reports it
    date_->setDay(loan->date);
    expectedDate_->setDay(loan->expectedDate);
    counterpart_->setText(loan->counterpart);
    note_->setText(loan->note);
    amount_->setValue(loan->amount);
    member_->selectId(loan->memberId);
    account_->selectId(loan->accountId);
}

bool LoanDialog::validate() {
    if (!amount_->value())
        return refuse(amount_, QStringLiteral("请输入金额！"));
    // The && stops at the first failure, so a missing member is reported before the account is
    // looked at.
    return member_->checkSelected(QStringLiteral("家庭成员")) && account_->checkSelected(QStringLiteral("账户"));
}

void LoanDialog::write() {
    LoanInput in;
    in.date = date_->day();
    // The ids and the amount are dereferenced untested; validate() has to have succeeded on the
    // same input.
    in.accountId = *account_->selectedId();
    in.amount = *amount_->value();
    in.expectedDate = expectedDate_->day();
    in.counterpart = counterpart_->text();
    in.memberId = *member_->selectedId();
    in.note = note_->text();
    if (editingLoanId_.isEmpty())
        insertLoan(db_, direction_, in);
    else
        updateLoan(db_, direction_, editingLoanId_.toLongLong(), in);
}

void LoanDialog::afterSaved() {
    // From here on write() takes the insert branch, so a second save cannot overwrite the loan
    // just changed. The fields not cleared keep their values for the next loan.
    editingLoanId_.clear();
    amount_->clear();
    counterpart_->clear();
    note_->clear();
}

LoanDialog* createLoanDialog(LoanDirection direction, QWidget* parent, store::Database& db,
                             const QString& editingLoanId) {
    // The two classes differ only in the direction they pass on and in their Qt class name. The
    // caller gets a new object, which the parent also owns if there is one.
    if (direction == LoanDirection::Lent)
        return new Tf_jiechu_dialog(parent, db, editingLoanId);
    return new Tf_jieru_dialog(parent, db, editingLoanId);
}

} // namespace loans
