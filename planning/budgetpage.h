#pragma once

#include "ui/listpage.h"
#include "ui/page.h"

class QPushButton;
class QSpinBox;

namespace ui {
class DataGrid;
class Toolbar;
} // namespace ui

namespace planning {

// The budget page: one month's spending per expense top-level category against its budget, with
// a progress bar; a double click changes the category's budget.
class TF_ysgl : public ui::Page, public ui::ListPage {
    Q_OBJECT
public:
    TF_ysgl(ui::AppContext& ctx, QWidget* parent);

    ui::Toolbar* listToolbar() const override { return toolbar_; }
    ui::DataGrid* listGrid() const override { return grid_; }
    QString listName() const override { return QStringLiteral("预算管理"); }
    void searchAgain() override;

    // Lists the month the two selectors show ("查询").
    void runQuery();
    // Opens the budget dialog for a row of the list; nothing for an empty list.
    void editBudget(int row);

protected:
    void pageShown() override;
    void relayout() override;

private:
    ui::Toolbar* toolbar_;
    QSpinBox* year_;  // SpinEdit2
    QSpinBox* month_; // SpinEdit1
    QPushButton* queryButton_;
    ui::DataGrid* grid_;
};

} // namespace planning
