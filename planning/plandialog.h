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
    qint64 editingPlanId() const { return editingPlanId_; }

protected:
    bool validate() override;
    void write() override;
    void afterSaved() override;

private:
    Plan fields() const;

    store::Database& db_;
    EntryKind kind_;
    qint64 editingPlanId_ = 0; // 0: the next save adds a plan
    QLineEdit* name_;          // name
    ui::DateField* start_;     // start
    ui::DateField* end_;       // end
    ui::AmountField* amount_;
    QLineEdit* note_; // note
};

} // namespace planning
