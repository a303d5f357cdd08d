#pragma once

class QWidget;

namespace ui {
struct AppContext;
}

namespace admin {

// Runs when the main window closes: the automatic backup with pruning when automatic backups are
// on, otherwise the backup prompt window.
void CloseTimeBackup(ui::AppContext& ctx, QWidget* parent);

} // namespace admin
