#include "register.h"

#include "ui/pageregistry.h"

namespace accounts {

void registerPages(ui::PageRegistry& registry) { (void)registry; }

} // namespace accounts
