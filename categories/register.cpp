/*
 * Gives the page registry the factories that create the category page and the two add-category
 * dialogs, each looked up by name and created under the parent it is handed.
 */
#include "register.h"
#include "categoryadddialog.h"
#include "categorypage.h"

#include "ui/entrykindtext.h"
#include "ui/pageregistry.h"

namespace categories {

void registerPages(ui::PageRegistry& registry) {
    registry.add(QLatin1String(ui::pages::Categories),
                 [](ui::AppContext& ctx, QWidget* parent, ui::EntryKindArg kind) -> QWidget* {
                     // One class serves both kinds, so the kind must come from the opener.
                     return new TF_srfl(ctx, ui::requireKind(kind, ui::pages::Categories), parent);
                 });
    // the entry dialogs open these
    registry.add(QLatin1String(ui::IncomeText.addCategoryDialog),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_sr_class(ctx, parent); });
    // The add dialogs take no kind, having a class and a name for each.
    registry.add(QLatin1String(ui::ExpenseText.addCategoryDialog),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_zc_class(ctx, parent); });
}

} // namespace categories
