/*
 * Collects one transfer between two accounts and stores it. The constructor fills both account
 * lists first and only then selects the stored accounts in them. validate makes sure that an
 * amount and both accounts are present, and write depends on that. Once saved, the dialog drops
 * its id, so the next write inserts instead of updating.
 */
#include "transferdialog.h"
#include "accountstore.h"
#include "transferstore.h"

#include "store/lookups.h"
#include "ui/amountfield.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"

#include <QLineEdit>

namespace accounts {

Tf_zhzz_dialog::Tf_zhzz_dialog(store::Database& db, const QString& EditingTransferId, QWidget* parent)
    : ui::RecordDialog(parent, QStringLiteral("账户转账")), db_(db), editingTransferId_(EditingTransferId) {
    setObjectName(QStringLiteral("Tf_zhzz_dialog"));
    date_ = new ui::DateField(panel(), QStringLiteral("sDateEdit2"));
    from_ = new ui::LookupCombo(panel(), QStringLiteral("sDBLookupComboBox1"));
    to_ = new ui::LookupCombo(panel(), QStringLiteral("sDBLookupComboBox3"));
    note_ = new QLineEdit(panel());
    note_->setObjectName(QStringLiteral("sEdit2"));
    note_->setMaxLength(250); // what the note column holds
    amount_ = new ui::AmountField(panel(), 14, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    addRow(QStringLiteral("日  期："), date_);
    addRow(QStringLiteral("转出账户："), from_);
    addRow(QStringLiteral("转入账户："), to_);
    addRow(QStringLiteral("备  注："), note_);
    addRow(QStringLiteral("金  额："), amount_);

    const auto accounts = store::accountNames(db_);
    from_->fill(accounts);
    to_->fill(accounts);
    // No values are loaded for a new transfer, nor for one deleted in the meantime. In the second
    // case the id stays set, so saving ends in the exception of updateTransfer.
    const auto existing =
        editingTransferId_.isEmpty() ? std::nullopt : readTransfer(db_, editingTransferId_.toLongLong());
    if (existing) {
        date_->setDay(existing->day);
        note_->setText(existing->note);
        amount_->setValue(existing->amount);
        from_->selectId(existing->from);
        to_->selectId(existing->to);
    }
}

bool Tf_zhzz_dialog::validate() {
    if (!amount_->value())
        return refuse(amount_, QStringLiteral("请输入金额！"));
    // Asked before the selections, since with no accounts there is nothing to select. Looking at
    // one list is enough: both were filled from the same accounts.
    if (from_->count() == 0) {
        ui::msg::info(this, QStringLiteral("还没有任何账户，请先在“账户信息”中添加账户，再记录转账！"));
        return false;
    }
    for (QComboBox* list : {from_, to_}) {
        if (list->currentIndex() < 0) // the account of an edited transfer is gone
            return refuse(list,
                          list == from_ ? QStringLiteral("请选择转出账户！") : QStringLiteral("请选择转入账户！"));
    }
    return true;
}

void Tf_zhzz_dialog::write() {
    // The accounts are taken from the item data, which holds their ids, not from the names shown.
    const TransferFields fields{from_->currentData().toLongLong(), to_->currentData().toLongLong(), *amount_->value(),
                                date_->day(), note_->text()};
    if (editingTransferId_.isEmpty())
        insertTransfer(db_, fields);
    else
        updateTransfer(db_, editingTransferId_.toLongLong(), fields);
}

// If the id stayed, the next save after an edit would overwrite the transfer just saved.
void Tf_zhzz_dialog::afterSaved() {
    editingTransferId_.clear();
    note_->clear();
    amount_->reset();
}

} // namespace accounts
