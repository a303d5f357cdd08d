#include "budgetdialog.h"
#include "budgetstore.h"

#include "ui/amountfield.h"
#include "ui/messages.h"

#include <QLineEdit>
#include <QPushButton>

namespace planning {

Tf_ysgl_dialog::Tf_ysgl_dialog(QWidget* parent, store::Database& db)
    : ui::RecordDialog(parent, QStringLiteral("预算金额制定"), QSize(498, 184)), db_(db) {
    setObjectName(QStringLiteral("Tf_ysgl_dialog"));
    saveAndContinueButton()->hide(); // this dialog has only "关闭" and "保存"

    sEdit1 = new QLineEdit(panel());
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setReadOnly(true); // no length limit: it would cut a longer stored name
    addRow(QStringLiteral("大类名称："), sEdit1);

    sCalcEdit1 = new ui::AmountField(panel(), 12, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    addRow(QStringLiteral("预算金额："), sCalcEdit1);
}

void Tf_ysgl_dialog::setEditingBudget(qint64 categoryId, const QString& name, store::Money amount) {
    EditingBudgetCategoryId = categoryId;
    sEdit1->setText(name);
    sCalcEdit1->setValue(amount);
}

bool Tf_ysgl_dialog::validate() {
    if (!sCalcEdit1->value()) {
        ui::msg::info(this, QStringLiteral("请输入预算金额！"));
        sCalcEdit1->setFocus();
        return false;
    }
    return true;
}

void Tf_ysgl_dialog::write() {
    setBudget(db_, EditingBudgetCategoryId, *sCalcEdit1->value());
}

} // namespace planning
