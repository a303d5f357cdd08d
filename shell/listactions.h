#pragma once

#include <QString>

class QWidget;

namespace ui {
struct AppContext;
}

namespace shell {

// Gives the list pages their "导出" button and the income and expense pages also "导入".
void addExchangeActions(const QString& className, QWidget* page, ui::AppContext& ctx);

} // namespace shell
