/*
 * Builds the form for one plan and turns its fields into an insert or an update. A plan handed
 * over before the dialog is shown fills the fields and leaves its id behind, and that id decides
 * which of the two store calls write() makes. After a save the id returns to 0, so a further save
 * adds a plan.
 */
#include "plandialog.h"

#include "ui/amountfield.h"
#include "ui/datefield.h"

#include <QLineEdit>

namespace planning {

Tf_jh_shou_dialog::Tf_jh_shou_dialog(QWidget* parent, store::Database& db, EntryKind kind)
    : ui::RecordDialog(parent, QStringLiteral("收入计划管理")), db_(db), kind_(kind) {
    setObjectName(QStringLiteral("Tf_jh_shou_dialog"));
    setSavedMessage(QStringLiteral("保存成功"));

    name_ = new QLineEdit(panel());
    name_->setObjectName(QStringLiteral("sEdit1"));
    name_->setMaxLength(100);
    addRow(QStringLiteral("计划名称："), name_);
    start_ = new ui::DateField(panel(), QStringLiteral("sDate1"));
    addRow(QStringLiteral("开始日期："), start_);
    end_ = new ui::DateField(panel(), QStringLiteral("sDate2"));
    addRow(QStringLiteral("结束日期："), end_);
    amount_ = new ui::AmountField(panel(), 14, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(db_);
    addRow(QStringLiteral("计划金额："), amount_);
    note_ = new QLineEdit(panel());
    note_->setObjectName(QStringLiteral("sEdit2"));
    note_->setMaxLength(200);
    addRow(QStringLiteral("备  注："), note_);
}

void Tf_jh_shou_dialog::setEditingPlan(const Plan& plan) {
    editingPlanId_ = plan.id;
    name_->setText(plan.name);
    note_->setText(plan.note);
    start_->setDay(plan.start);
    end_->setDay(plan.end);
    amount_->setValue(plan.amount);
}

bool Tf_jh_shou_dialog::validate() {
    if (name_->text().isEmpty())
        return refuse(name_, QStringLiteral("请输入计划名称！"));
    const auto amount = amount_->value();
    if (!amount)
        return refuse(amount_, QStringLiteral("请输入金额！"));
    // The test for a missing value must come first, because the optional is dereferenced here.
    if (amount->isZero())
        return refuse(amount_, QStringLiteral("计划金额不能是0！"));
    return true;
}

Plan Tf_jh_shou_dialog::fields() const {
    Plan p;
    p.id = editingPlanId_;
    p.name = name_->text();
    p.note = note_->text();
    p.start = start_->day();
    p.end = end_->day();
    // The fallback keeps fields() defined for an amount without a value; validate() refuses that
    // case.
    p.amount = amount_->value().value_or(store::Money());
    return p;
}

void Tf_jh_shou_dialog::write() {
    const Plan p = fields();
    // updatePlan() throws if the plan's row has gone in the meantime; insertPlan() ignores p.id.
    if (editingPlanId_ != 0)
        updatePlan(db_, kind_, p);
    else
        insertPlan(db_, kind_, p);
}

void Tf_jh_shou_dialog::afterSaved() {
    // The two dates are not touched here, unlike the name, the note and the amount.
    editingPlanId_ = 0;
    amount_->reset();
    name_->clear();
    note_->clear();
}

} // namespace planning
