#pragma once

#include <QString>

class QWidget;

namespace ui {
struct AppContext;
}

namespace exchange {

// Puts "导入" into the toolbar (sPanel4) of the income and expense pages: it reads a bill the user
// picks, shows the preview (booking to `member` unless the user picks another) and, after an import, searches the page
// again ("查询", sSpeedButton6).
void addImportButton(QWidget* page, ui::AppContext& ctx, const QString& member);

// What the button does.
void importBill(QWidget* page, ui::AppContext& ctx, const QString& member);

} // namespace exchange
