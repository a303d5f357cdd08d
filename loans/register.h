#pragma once

namespace ui {
class PageRegistry;
}

namespace loans {

// Adds the pages of this subsystem to the main window's registry.
void registerPages(ui::PageRegistry& registry);

} // namespace loans
