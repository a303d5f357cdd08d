#include "register.h"

#include "ui/pageregistry.h"

namespace admin {

void registerPages(ui::PageRegistry& registry) { (void)registry; }

} // namespace admin
