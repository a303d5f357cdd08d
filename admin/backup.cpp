#include "backup.h"

#include "ui/appcontext.h"

namespace admin {

void CloseTimeBackup(ui::AppContext& ctx, QWidget* parent) {
    (void)ctx;
    (void)parent;
}

} // namespace admin
