#pragma once

#include "store/entrykind.h"

namespace ui {

// What the screens call income and expense, and the class names of the screens that serve one
// kind; the store keeps only the tables (store/entrykind.h). Nothing else spells the two out.
struct EntryKindText {
    const char* caption;            // "收入" / "支出"
    const char* memberCaption;      // what the member of an entry is called: payee or payer
    const char* categoriesCaption;  // the system page's button of the kind's categories
    const char* plansCaption;       // the plan page's name in the sub-navigation and in exports
    const char* addCategoryDialog;  // class name of the add-category dialog
    const char* addCategoryCaption; // its window title
};

inline constexpr EntryKindText IncomeText{
    .caption = "收入",
    .memberCaption = "收款人",
    .categoriesCaption = "收入分类",
    .plansCaption = "收入计划",
    .addCategoryDialog = "TF_sr_class",
    .addCategoryCaption = "收入分类创建",
};

inline constexpr EntryKindText ExpenseText{
    .caption = "支出",
    .memberCaption = "付款人",
    .categoriesCaption = "支出分类",
    .plansCaption = "支出计划",
    .addCategoryDialog = "TF_zc_class",
    .addCategoryCaption = "支出分类创建",
};

inline constexpr const EntryKindText& textOf(store::EntryKind kind) {
    return kind == store::EntryKind::Income ? IncomeText : ExpenseText;
}

} // namespace ui
