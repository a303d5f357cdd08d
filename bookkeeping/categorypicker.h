#pragma once

#include "store/entrykind.h"

#include <QDate>
#include <QTabWidget>

class QComboBox;
class QPushButton;

namespace ui {
class DataGrid;
struct AppContext;
} // namespace ui

namespace bookkeeping {

// The entry dialog's category picker sPageControl1. Tab "分类" (sTabSheet1): the top-level list
// sComboBox1 ("全部显示" first), "创建新分类" (sSpeedButton3) and the sub-categories DBGridEh1; tab
// "常用" (sTabSheet2): the sub-categories used most of late, DBGridEh2. A click on a row chooses it.
class CategoryPicker : public QTabWidget {
    Q_OBJECT
public:
    CategoryPicker(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent);

    // Reloads both lists and the top-level list (on "全部显示") and shows the picker on the tab
    // that was last active.
    void open();

signals:
    void chosen(qint64 categoryId, const QString& name);
    void createCategoryRequested();

private:
    void showSubCategories();
    void choose(ui::DataGrid* grid, int row, const char* idField);

    ui::AppContext& ctx_;
    store::EntryKind kind_;
    QComboBox* parents_;
    QPushButton* create_;
    ui::DataGrid* all_;
    ui::DataGrid* frequent_;
};

} // namespace bookkeeping
