#include "register.h"

#include "ui/pageregistry.h"

namespace bookkeeping {

void registerPages(ui::PageRegistry& registry) { (void)registry; }

} // namespace bookkeeping
