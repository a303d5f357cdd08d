/*
 * Adds the account page and the transfer page to the registry, each under its own key with a
 * factory that creates the page for the context and parent it is given.
 */
#include "register.h"
#include "accountpage.h"
#include "transferpage.h"

#include "ui/pageregistry.h"

namespace accounts {

void registerPages(ui::PageRegistry& registry) {
    registry.add(QString::fromLatin1(ui::pages::Accounts),
                 [](ui::AppContext& ctx, QWidget* parent) { return new TF_zhanghu(ctx, parent); });
    registry.add(QString::fromLatin1(ui::pages::Transfers),
                 [](ui::AppContext& ctx, QWidget* parent) { return new TF_zhzz(ctx, parent); });
}

} // namespace accounts
