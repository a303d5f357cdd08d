/*
 * Fills, checks and stores the form for one account. A non-empty id given at construction
 * pre-fills the fields, and write later picks insert or update by that same id. write takes the
 * amount without a check of its own, so it may run only after validate has accepted the form.
 */
#include "accountdialog.h"
#include "accountstore.h"

#include "ui/amountfield.h"

#include <QLineEdit>

namespace accounts {

Tf_zhanghu_dialog::Tf_zhanghu_dialog(store::Database& db, const AccountHandOver& handOver, QWidget* parent)
    : ui::RecordDialog(parent, QStringLiteral("账户管理")), db_(db), editingAccountId_(handOver.EditingAccountId) {
    setObjectName(QStringLiteral("Tf_zhanghu_dialog"));
    name_ = new QLineEdit(panel());
    name_->setObjectName(QStringLiteral("sEdit1"));
    name_->setMaxLength(40);
    opening_ = new ui::AmountField(panel(), 12, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    opening_->setAllowNegative(true); // an overdrawn card starts below zero
    note_ = new QLineEdit(panel());
    note_->setObjectName(QStringLiteral("sEdit2"));
    note_->setMaxLength(50);
    addRow(QStringLiteral("账户名称："), name_);
    addRow(QStringLiteral("初始金额："), opening_);
    addRow(QStringLiteral("备   注："), note_);

    if (!editingAccountId_.isEmpty()) {
        name_->setText(handOver.name);
        // The amount arrives as text. If it does not parse, the text itself goes to the field
        // rather than being dropped.
        if (const auto amount = store::Money::parse(handOver.opening))
            opening_->setValue(*amount);
        else
            opening_->setText(handOver.opening);
        note_->setText(handOver.note);
    }
}

bool Tf_zhanghu_dialog::validate() {
    if (name_->text().isEmpty())
        return refuse(name_, QStringLiteral("请输入帐户名称！"));
    // value() is optional, so an amount of 0 is accepted here while a missing one is refused.
    if (!opening_->value()) { // empty, or only a sign or a point
        return refuse(opening_, QStringLiteral("请输入账户初始金额！"));
    }
    return true;
}

void Tf_zhanghu_dialog::write() {
    const AccountFields fields{name_->text(), *opening_->value(), note_->text()};
    if (editingAccountId_.isEmpty())
        insertAccount(db_, fields);
    else
        updateAccount(db_, editingAccountId_.toLongLong(), fields);
}

} // namespace accounts
