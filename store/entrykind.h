#pragma once

namespace store {

// Income and expense share one shape; the kind chooses the table of each mirrored pair.
enum class EntryKind { Income, Expense };

inline constexpr EntryKind entryKinds[] = {EntryKind::Income, EntryKind::Expense};

// Everything in which income and expense differ, for every subsystem: the tables, the names the
// screens show for them, and the class names of the screens that serve one kind. Nothing else
// spells the two out.
struct EntryKindInfo {
    const char* entries;            // s_shouru / s_zhichu
    const char* view;               // v_shouru / v_zhichu (entries joined with their names)
    const char* categories;         // s_fl_s / s_fl_z
    const char* plans;              // s_jihua_s / s_jihua_z
    const char* memberSumColumn;    // the kind's column in the work table s_renls
    const char* caption;            // "收入" / "支出"
    const char* memberCaption;      // what the member of an entry is called: payee or payer
    const char* categoriesCaption;  // the system page's button of the kind's categories
    const char* plansCaption;       // the plan page's name in the sub-navigation and in exports
    const char* addCategoryDialog;  // class name of the add-category dialog
    const char* addCategoryCaption; // its window title
};

inline constexpr EntryKindInfo IncomeInfo{
    .entries = "s_shouru",
    .view = "v_shouru",
    .categories = "s_fl_s",
    .plans = "s_jihua_s",
    .memberSumColumn = "s_s",
    .caption = "收入",
    .memberCaption = "收款人",
    .categoriesCaption = "收入分类",
    .plansCaption = "收入计划",
    .addCategoryDialog = "TF_sr_class",
    .addCategoryCaption = "收入分类创建",
};

inline constexpr EntryKindInfo ExpenseInfo{
    .entries = "s_zhichu",
    .view = "v_zhichu",
    .categories = "s_fl_z",
    .plans = "s_jihua_z",
    .memberSumColumn = "s_z",
    .caption = "支出",
    .memberCaption = "付款人",
    .categoriesCaption = "支出分类",
    .plansCaption = "支出计划",
    .addCategoryDialog = "TF_zc_class",
    .addCategoryCaption = "支出分类创建",
};

inline constexpr const EntryKindInfo& infoOf(EntryKind kind) {
    return kind == EntryKind::Income ? IncomeInfo : ExpenseInfo;
}

} // namespace store
