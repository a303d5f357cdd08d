#pragma once

class QWidget;

namespace ui {
struct AppContext;
class ListPage;
class PageRegistry;
} // namespace ui

namespace exchange {

// Gives every list page "导出", and the pages that take bills also "导入".
void registerListActions(ui::PageRegistry& registry);

// Puts "导出" into a list page's toolbar, with two choices: the page's current list (what its
// grid shows now) to CSV or .xlsx, and the whole book to one .xlsx. The page's list name names
// the sheet and the suggested file.
void addExportButton(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);

// The two choices, as the button's menu runs them.
void exportCurrentList(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);
void exportWholeBook(QWidget* page, ui::AppContext& ctx);

// Puts "导入" into the toolbar of a page that takes bills: it reads a bill the user picks, shows
// the preview (booking to the member who logged in unless the user picks another) and, after an
// import, runs the page's search again.
void addImportButton(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);

// What the button does.
void importBill(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);

} // namespace exchange
