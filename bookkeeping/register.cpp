/*
 * Registers a factory under each of the income and expense page names, so a page widget is built
 * only when its lambda is called.
 */
#include "register.h"
#include "entrypage.h"

#include "ui/pageregistry.h"

namespace bookkeeping {

void registerPages(ui::PageRegistry& registry) {
    registry.add(QString::fromLatin1(ui::pages::Income),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_shouru(ctx, parent); });
    registry.add(QString::fromLatin1(ui::pages::Expense),
                 [](ui::AppContext& ctx, QWidget* parent) -> QWidget* { return new TF_zhichu(ctx, parent); });
}

} // namespace bookkeeping
