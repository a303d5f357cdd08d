/*
 * Registers the recurring page with a factory that builds TF_zhouqi under the parent it is given.
 */
#include "register.h"
#include "recurringpage.h"

#include "ui/pageregistry.h"

namespace recurring {

void registerPages(ui::PageRegistry& registry) {
    registry.add(QString::fromLatin1(ui::pages::Recurring),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_zhouqi(ctx, parent); });
}

} // namespace recurring
