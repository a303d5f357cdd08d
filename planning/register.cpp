/*
 * Registers a factory for the budget page and one for the plan page, each building a new page
 * under the parent it is given.
 */
#include "register.h"
#include "budgetpage.h"
#include "planpage.h"

#include "ui/pageregistry.h"

namespace planning {

void registerPages(ui::PageRegistry& registry) {
    registry.add(QString::fromLatin1(ui::pages::Budgets),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_ysgl(ctx, parent); });
    registry.add(QString::fromLatin1(ui::pages::Plans),
                 [](ui::AppContext& ctx, QWidget* parent, ui::EntryKindArg kind) -> QWidget* {
                     // The plan page cannot be constructed without a kind, so the argument passes
                     // through requireKind() first.
                     return new TF_jh_shou(ctx, ui::requireKind(kind, ui::pages::Plans), parent);
                 });
}

} // namespace planning
