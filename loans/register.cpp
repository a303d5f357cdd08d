/*
 * Registers a factory under each of two page names, borrowed giving TF_jieru and lent TF_jiechu; a
 * page is built when its factory is called.
 */
#include "register.h"
#include "loanpage.h"

#include "ui/pageregistry.h"

namespace loans {

void registerPages(ui::PageRegistry& registry) {
    registry.add(QString::fromLatin1(ui::pages::Borrowed),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_jieru(ctx, parent); });
    registry.add(QString::fromLatin1(ui::pages::Lent),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_jiechu(ctx, parent); });
}

} // namespace loans
