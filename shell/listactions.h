#pragma once

#include "ui/pageregistry.h"

#include <QString>

class QWidget;

namespace ui {
struct AppContext;
}

namespace shell {

// Gives the list pages their "导出" button and the income and expense pages also "导入"; `kind`
// is the one the page was opened for.
void addExchangeActions(const QString& className, QWidget* page, ui::AppContext& ctx, ui::EntryKindArg kind);

// Who logged in: the member an import books to unless the user picks another. Set once at start.
void setImportMember(const QString& name);

} // namespace shell
