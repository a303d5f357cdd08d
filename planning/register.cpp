#include "register.h"

#include "ui/pageregistry.h"

namespace planning {

void registerPages(ui::PageRegistry& registry) { (void)registry; }

} // namespace planning
