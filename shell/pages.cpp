/*
 * Passes one registry through each subsystem's register function, so that PageHost can later
 * create a page from its class name without knowing which subsystem it belongs to.
 */
#include "pages.h"

#include "accounts/register.h"
#include "admin/register.h"
#include "bookkeeping/register.h"
#include "categories/register.h"
#include "exchange/listactions.h"
#include "loans/register.h"
#include "planning/register.h"
#include "recurring/register.h"
#include "shellpages.h"
#include "ui/pageregistry.h"

namespace shell {

void registerAllPages(ui::PageRegistry& registry) {
    bookkeeping::registerPages(registry);
    accounts::registerPages(registry);
    loans::registerPages(registry);
    categories::registerPages(registry);
    planning::registerPages(registry);
    recurring::registerPages(registry);
    admin::registerPages(registry);
    registerShellPages(registry);
    // Brings additions to list pages, and runs once the page registrations are done.
    exchange::registerListActions(registry);
}

} // namespace shell
