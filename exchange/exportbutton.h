#pragma once

class QWidget;

namespace ui {
struct AppContext;
class ListPage;
} // namespace ui

namespace exchange {

// Puts "导出" into a list page's toolbar, with two choices: the page's current list (what its
// grid shows now) to CSV or .xlsx, and the whole book to one .xlsx. The page's list name names
// the sheet and the suggested file.
void addExportButton(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);

// The two choices, as the button's menu runs them.
void exportCurrentList(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);
void exportWholeBook(QWidget* page, ui::AppContext& ctx);

} // namespace exchange
