#pragma once

#include <QString>

class QWidget;

namespace ui {
struct AppContext;
}

namespace exchange {

// Puts "导出" into a list page's toolbar (sPanel4), with two choices: the grid's current list
// (DBGridEh1, what its search shows now) to CSV or .xlsx, and the whole book to one .xlsx. `name`
// (the page's caption) names the sheet and the suggested file. Does nothing on a page without that
// toolbar and grid.
void addExportButton(QWidget* page, ui::AppContext& ctx, const QString& name);

// The two choices, as the button's menu runs them.
void exportCurrentList(QWidget* page, const QString& name);
void exportWholeBook(QWidget* page, ui::AppContext& ctx);

} // namespace exchange
