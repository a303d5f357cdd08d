#pragma once

#include "store/entrykind.h"

#include <QString>
#include <array>

class QWidget;

namespace ui {
struct AppContext;
}

namespace bookkeeping {

class EntryDialog;

// Everything in which the income and the expense screens differ; nothing else spells them out.
struct EntryKindTraits {
    store::EntryKind kind;
    const char* dialogClass;         // the entry dialog's class name
    const char* dialogCaption;       // its window title
    const char* memberLabel;         // the member field's label in the dialog
    int frequentDays;                // the frequent list counts entries dated after today minus this
    const char* pageClass;           // the list page's class name
    const char* memberColumn;        // the member column's title in the list
    const char* chartTitle;          // title of the 31-day chart
    std::array<int, 7> columnWidths; // design widths of the list's columns
    // The kind's entry dialog, in edit mode when EditingEntryId is not empty.
    EntryDialog* (*makeEntryDialog)(ui::AppContext& ctx, const QString& EditingEntryId,
                                    const QString& EditingEntryCategoryName, QWidget* parent);
};

const EntryKindTraits& traitsOf(store::EntryKind kind);

} // namespace bookkeeping
