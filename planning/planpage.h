#pragma once

#include "planstore.h"
#include "ui/page.h"

#include <optional>

namespace ui {
class DataGrid;
class SearchBar;
} // namespace ui

// The plan page, for income plans or expense plans as the main window's plan table name says:
// each plan with what has been achieved in its period, what remains, and a progress bar.
class TF_jh_shou : public ui::Page {
    Q_OBJECT
public:
    TF_jh_shou(ui::AppContext& ctx, QWidget* parent);

    // The kind of plan listed; an error when the plan table name is neither plan table.
    planning::PlanKind kind() const;

    void search();        // "查询"
    void addPlan();       // "增加"
    void editPlan();      // "修改", or a double click
    void deleteCurrent(); // "删除"

protected:
    void pageShown() override;
    void relayout() override;

private:
    void openDialog(const std::optional<planning::Plan>& editing);

    std::optional<planning::PlanKind> kind_;
    QString tableName_;
    ui::SearchBar* searchBar_;
    ui::DataGrid* grid_;
};
