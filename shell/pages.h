#pragma once

namespace ui {
class PageRegistry;
}

namespace shell {

// Every page of every subsystem, and what subsystems add to the list pages, registered with the
// main window's registry.
void registerAllPages(ui::PageRegistry& registry);

} // namespace shell
