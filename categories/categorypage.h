#pragma once

#include "store/entrykind.h"
#include "ui/page.h"

#include <functional>

class QPushButton;

namespace ui {
class DataGrid;
}

namespace categories {

// The category management page of one kind: the top-level categories on the left, the
// sub-categories of the selected one on the right, each row with its picture buttons ("修改",
// "删除"; sub-categories also "移动"). The system page that opens it names the kind.
class TF_srfl : public ui::Page {
    Q_OBJECT
public:
    TF_srfl(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent);

    store::EntryKind kind() const { return kind_; }

    // Row buttons of the grids' "操作" column, by action.
    enum class Action { Rename, Move, Delete };
    QWidget* rowButton(ui::DataGrid* grid, int row, Action action) const;

protected:
    void pageShown() override;

private:
    void loadTopLevel();
    void loadSubCategories();

    void addCategory();
    void topLevelAction(Action action);
    void subCategoryAction(Action action);

    store::EntryKind kind_;
    QPushButton* addButton_;
    ui::DataGrid* topLevelGrid_;
    ui::DataGrid* subCategoryGrid_;
};

} // namespace categories
