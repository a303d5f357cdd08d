#pragma once

#include <QString>
#include <optional>

namespace store {

// Income and expense share one shape; the kind chooses the table of each mirrored pair.
enum class EntryKind { Income, Expense };

struct EntryKindTables {
    const char* entries;    // s_shouru / s_zhichu
    const char* view;       // v_shouru / v_zhichu (entries joined with their names)
    const char* categories; // s_fl_s / s_fl_z
    const char* plans;      // s_jihua_s / s_jihua_z
};

inline constexpr EntryKindTables tablesOf(EntryKind kind) {
    return kind == EntryKind::Income ? EntryKindTables{"s_shouru", "v_shouru", "s_fl_s", "s_jihua_s"}
                                     : EntryKindTables{"s_zhichu", "v_zhichu", "s_fl_z", "s_jihua_z"};
}

// The kind whose category table is named `table` ("s_fl_s" or "s_fl_z"); none for any other text.
inline std::optional<EntryKind> kindOfCategoryTable(const QString& table) {
    for (EntryKind k : {EntryKind::Income, EntryKind::Expense}) {
        if (table.compare(QLatin1String(tablesOf(k).categories), Qt::CaseInsensitive) == 0)
            return k;
    }
    return std::nullopt;
}

} // namespace store
