/*
 * Sets the budget of one category. The page hands over the category's id, name and present amount
 * through setEditingBudget, which has to happen before the dialog is run, as write stores the
 * amount under the id remembered there. The name is only displayed.
 */
#include "budgetdialog.h"
#include "budgetstore.h"

#include "ui/amountfield.h"

#include <QLineEdit>
#include <QPushButton>

namespace planning {

Tf_ysgl_dialog::Tf_ysgl_dialog(QWidget* parent, store::Database& db)
    : ui::RecordDialog(parent, QStringLiteral("预算金额制定"), QSize(498, 184)), db_(db) {
    setObjectName(QStringLiteral("Tf_ysgl_dialog"));
    saveAndContinueButton()->hide(); // this dialog has only "关闭" and "保存"

    categoryName_ = new QLineEdit(panel());
    categoryName_->setObjectName(QStringLiteral("sEdit1"));
    categoryName_->setReadOnly(true); // no length limit: it would cut a longer stored name
    addRow(QStringLiteral("大类名称："), categoryName_);

    amount_ = new ui::AmountField(panel(), 12, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    addRow(QStringLiteral("预算金额："), amount_);
}

void Tf_ysgl_dialog::setEditingBudget(qint64 categoryId, const QString& name, store::Money amount) {
    editingBudgetCategoryId_ = categoryId;
    categoryName_->setText(name);
    amount_->setValue(amount);
}

bool Tf_ysgl_dialog::validate() {
    // Refusing a missing amount here is what allows write to dereference the value without a test.
    if (!amount_->value())
        return refuse(amount_, QStringLiteral("请输入预算金额！"));
    return true;
}

void Tf_ysgl_dialog::write() {
    setBudget(db_, editingBudgetCategoryId_, *amount_->value());
}

} // namespace planning
