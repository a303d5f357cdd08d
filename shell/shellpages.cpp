/*
 * Registers a factory for each of two page keys; a page is built only when its lambda is called,
 * with the context and parent passed then.
 */
#include "shellpages.h"

#include "homepage.h"
#include "welcomepage.h"

#include "ui/pageregistry.h"

namespace shell {

void registerShellPages(ui::PageRegistry& registry) {
    registry.add(QLatin1String(ui::pages::Home),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_zhuye(ctx, parent); });
    registry.add(QLatin1String(ui::pages::Welcome),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_welcom(ctx, parent); });
}

} // namespace shell
