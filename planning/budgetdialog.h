#pragma once

#include "store/money.h"
#include "ui/recorddialog.h"

class QLineEdit;

namespace store {
class Database;
}
namespace ui {
class AmountField;
}

namespace planning {

// The budget dialog: shows a category's name and sets its monthly budget.
class Tf_ysgl_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    Tf_ysgl_dialog(QWidget* parent, store::Database& db);

    // The hand-over from the page: the category (EditingBudgetCategoryId), its name and budget.
    void setEditingBudget(qint64 categoryId, const QString& name, store::Money amount);
    qint64 editingBudgetCategoryId() const { return editingBudgetCategoryId_; }

protected:
    bool validate() override;
    void write() override;

private:
    store::Database& db_;
    qint64 editingBudgetCategoryId_ = 0;
    QLineEdit* categoryName_;
    ui::AmountField* amount_;
};

} // namespace planning
