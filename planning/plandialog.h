#pragma once

#include "planstore.h"
#include "ui/recorddialog.h"

class QLineEdit;

namespace store {
class Database;
}
namespace ui {
class AmountField;
class DateField;
} // namespace ui

namespace planning {

// The plan dialog: adds a plan of the page's kind, or edits the plan handed over; after a
// successful save it is a new-plan dialog.
class Tf_jh_shou_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    Tf_jh_shou_dialog(QWidget* parent, store::Database& db, EntryKind kind);

    // The hand-over from the page: the plan to edit (EditingPlanId) with its five values.
    void setEditingPlan(const Plan& plan);
    qint64 editingPlanId() const { return EditingPlanId; }

protected:
    bool validate() override;
    void write() override;
    void afterSaved() override;
    QString savedMessage() const override;

private:
    Plan fields() const;

    store::Database& db_;
    EntryKind kind_;
    qint64 EditingPlanId = 0; // 0: the next save adds a plan
    QLineEdit* sEdit1;        // name
    ui::DateField* sDate1;    // start
    ui::DateField* sDate2;    // end
    ui::AmountField* sCalcEdit1;
    QLineEdit* sEdit2; // note
};

} // namespace planning
