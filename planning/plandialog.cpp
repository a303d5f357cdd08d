#include "plandialog.h"

#include "ui/amountfield.h"
#include "ui/datefield.h"
#include "ui/messages.h"

#include <QLineEdit>

namespace planning {

Tf_jh_shou_dialog::Tf_jh_shou_dialog(QWidget* parent, store::Database& db, EntryKind kind)
    : ui::RecordDialog(parent, QStringLiteral("收入计划管理")), db_(db), kind_(kind) {
    setObjectName(QStringLiteral("Tf_jh_shou_dialog"));

    sEdit1 = new QLineEdit(panel());
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setMaxLength(100);
    addRow(QStringLiteral("计划名称："), sEdit1);
    sDate1 = new ui::DateField(panel(), QStringLiteral("sDate1"));
    addRow(QStringLiteral("开始日期："), sDate1);
    sDate2 = new ui::DateField(panel(), QStringLiteral("sDate2"));
    addRow(QStringLiteral("结束日期："), sDate2);
    sCalcEdit1 = new ui::AmountField(panel(), 14, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    addRow(QStringLiteral("计划金额："), sCalcEdit1);
    sEdit2 = new QLineEdit(panel());
    sEdit2->setObjectName(QStringLiteral("sEdit2"));
    sEdit2->setMaxLength(200);
    addRow(QStringLiteral("备  注："), sEdit2);
}

void Tf_jh_shou_dialog::setEditingPlan(const Plan& plan) {
    EditingPlanId = plan.id;
    sEdit1->setText(plan.name);
    sEdit2->setText(plan.note);
    sDate1->setDay(plan.start);
    sDate2->setDay(plan.end);
    sCalcEdit1->setValue(plan.amount);
}

bool Tf_jh_shou_dialog::validate() {
    if (sEdit1->text().isEmpty()) {
        ui::msg::info(this, QStringLiteral("请输入计划名称！"));
        sEdit1->setFocus();
        return false;
    }
    const auto amount = sCalcEdit1->value();
    if (!amount) {
        ui::msg::info(this, QStringLiteral("请输入金额！"));
        sCalcEdit1->setFocus();
        return false;
    }
    if (amount->isZero()) {
        ui::msg::info(this, QStringLiteral("计划金额不能是0！"));
        sCalcEdit1->setFocus();
        return false;
    }
    return true;
}

Plan Tf_jh_shou_dialog::fields() const {
    Plan p;
    p.id = EditingPlanId;
    p.name = sEdit1->text();
    p.note = sEdit2->text();
    p.start = sDate1->day();
    p.end = sDate2->day();
    p.amount = sCalcEdit1->value().value_or(store::Money());
    return p;
}

void Tf_jh_shou_dialog::write() {
    const Plan p = fields();
    if (EditingPlanId != 0)
        updatePlan(db_, kind_, p);
    else
        insertPlan(db_, kind_, p);
}

void Tf_jh_shou_dialog::afterSaved() {
    EditingPlanId = 0;
    sCalcEdit1->reset();
    sEdit1->clear();
    sEdit2->clear();
}

QString Tf_jh_shou_dialog::savedMessage() const {
    return QStringLiteral("保存成功");
}

} // namespace planning
