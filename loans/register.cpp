#include "register.h"

#include "ui/pageregistry.h"

namespace loans {

void registerPages(ui::PageRegistry& registry) { (void)registry; }

} // namespace loans
