#pragma once

#include "store/entrykind.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
struct AppContext;
}

namespace categories {

// The add-category dialog of one kind: tab "添加小类" (sTabSheet2, shown first) adds a sub-category
// under the top-level category chosen in sComboBox1, tab "添加大类" (sTabSheet1) adds a top-level
// category. It stays open after each save so that several can be added in one visit; callers
// reload their lists when it closes.
class CategoryAddDialog : public QDialog {
    Q_OBJECT
public:
    CategoryAddDialog(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent);

    store::EntryKind kind() const { return kind_; }

private:
    void fillTopLevels();
    void saveTopLevel();
    void saveSubCategory();
    // The checks every add makes, in this order; false after naming the fault and focusing `edit`.
    bool checkName(QLineEdit* edit);

    ui::AppContext& ctx_;
    store::EntryKind kind_;
    QTabWidget* tabs_;
    QWidget* subTab_;
    QComboBox* parents_; // sComboBox1, each item's data is the category id
    QLineEdit* subName_; // sEdit2
    QLineEdit* topName_; // sEdit1
};

// "收入分类创建"
class TF_sr_class : public CategoryAddDialog {
    Q_OBJECT
public:
    TF_sr_class(ui::AppContext& ctx, QWidget* parent) : CategoryAddDialog(ctx, store::EntryKind::Income, parent) {}
};

// "支出分类创建"
class TF_zc_class : public CategoryAddDialog {
    Q_OBJECT
public:
    TF_zc_class(ui::AppContext& ctx, QWidget* parent) : CategoryAddDialog(ctx, store::EntryKind::Expense, parent) {}
};

} // namespace categories
