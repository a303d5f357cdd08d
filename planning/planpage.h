#pragma once

#include "planstore.h"
#include "ui/listpage.h"
#include "ui/page.h"

#include <optional>

namespace ui {
class DataGrid;
class SearchBar;
} // namespace ui

namespace planning {

// The plan page, for income plans or expense plans as the main window says when it opens it:
// each plan with what has been achieved in its period, what remains, and a progress bar.
class TF_jh_shou : public ui::Page, public ui::ListPage {
    Q_OBJECT
public:
    TF_jh_shou(ui::AppContext& ctx, EntryKind kind, QWidget* parent);

    ui::Toolbar* listToolbar() const override;
    ui::DataGrid* listGrid() const override { return grid_; }
    QString listName() const override;
    void searchAgain() override { search(); }

    EntryKind kind() const { return kind_; } // the kind of plan listed

    void search();        // "查询"
    void addPlan();       // "增加"
    void editPlan();      // "修改", or a double click
    void deleteCurrent(); // "删除"

protected:
    void pageShown() override;
    void relayout() override;

private:
    void openDialog(const std::optional<Plan>& editing);

    EntryKind kind_;
    ui::SearchBar* searchBar_;
    ui::DataGrid* grid_;
};

} // namespace planning
