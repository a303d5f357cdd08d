#include "register.h"

#include "ui/pageregistry.h"

namespace categories {

void registerPages(ui::PageRegistry& registry) { (void)registry; }

} // namespace categories
