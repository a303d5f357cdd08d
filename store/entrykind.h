#pragma once

namespace store {

// Income and expense share one shape; the kind chooses the table of each mirrored pair.
enum class EntryKind { Income, Expense };

inline constexpr EntryKind entryKinds[] = {EntryKind::Income, EntryKind::Expense};

// The tables in which income and expense differ; what the screens call them lives in
// ui/entrykindtext.h. Nothing else spells the two out.
struct EntryKindInfo {
    const char* entries;         // s_shouru / s_zhichu
    const char* view;            // v_shouru / v_zhichu (entries joined with their names)
    const char* categories;      // s_fl_s / s_fl_z
    const char* plans;           // s_jihua_s / s_jihua_z
    const char* memberSumColumn; // the kind's column in the work table s_renls
};

inline constexpr EntryKindInfo IncomeInfo{
    .entries = "s_shouru",
    .view = "v_shouru",
    .categories = "s_fl_s",
    .plans = "s_jihua_s",
    .memberSumColumn = "s_s",
};

inline constexpr EntryKindInfo ExpenseInfo{
    .entries = "s_zhichu",
    .view = "v_zhichu",
    .categories = "s_fl_z",
    .plans = "s_jihua_z",
    .memberSumColumn = "s_z",
};

inline constexpr const EntryKindInfo& infoOf(EntryKind kind) {
    return kind == EntryKind::Income ? IncomeInfo : ExpenseInfo;
}

} // namespace store
