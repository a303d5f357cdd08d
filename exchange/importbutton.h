#pragma once

class QWidget;

namespace ui {
struct AppContext;
class ListPage;
} // namespace ui

namespace exchange {

// Puts "导入" into the toolbar of a page that takes bills: it reads a bill the user picks, shows
// the preview (booking to the member who logged in unless the user picks another) and, after an
// import, runs the page's search again.
void addImportButton(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);

// What the button does.
void importBill(QWidget* page, ui::ListPage& list, ui::AppContext& ctx);

} // namespace exchange
