/*
 * Enters the system page in the page registry, together with the function that creates it.
 */
#include "register.h"
#include "systempage.h"

#include "ui/pageregistry.h"

namespace admin {

void registerPages(ui::PageRegistry& registry) {
    registry.add(QLatin1String(ui::pages::System),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_system(ctx, parent); });
}

} // namespace admin
