#pragma once

namespace ui {
class PageRegistry;
}

namespace bookkeeping {

// Adds the pages of this subsystem to the main window's registry.
void registerPages(ui::PageRegistry& registry);

} // namespace bookkeeping
