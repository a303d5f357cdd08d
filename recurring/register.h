#pragma once

namespace ui {
class PageRegistry;
}

namespace recurring {

// Adds the pages of this subsystem to the main window's registry.
void registerPages(ui::PageRegistry& registry);

} // namespace recurring
