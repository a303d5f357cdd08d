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
// "常用" (sTabSheet2): the sub-categories used most of late, DBGridEh2. A click on a row chooses it,
// and so do Enter and Space on it; typing on a list keeps only the rows whose name holds the text.
class CategoryPicker : public QTabWidget {
    Q_OBJECT
public:
    CategoryPicker(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent);

    // Reloads both lists and the top-level list (on "全部显示") and shows the picker on the tab
    // that was last active.
    void open();
    // Puts the focus on the current tab's list, for the keyboard.
    void focusList();
    QString filterText() const { return filter_; }

signals:
    void chosen(qint64 categoryId, const QString& name);
    void createCategoryRequested();

private:
    void showSubCategories();
    void choose(ui::DataGrid* grid, int row, const char* idField);
    void setFilter(const QString& text);
    bool eventFilter(QObject* o, QEvent* e) override;

    ui::AppContext& ctx_;
    store::EntryKind kind_;
    QComboBox* parents_;
    QPushButton* create_;
    ui::DataGrid* all_;
    ui::DataGrid* frequent_;
    QString filter_;
};

} // namespace bookkeeping
