#pragma once

namespace ui {
class PageRegistry;
}

namespace shell {

// Every page of every subsystem, registered with the main window's registry.
void registerAllPages(ui::PageRegistry& registry);

} // namespace shell
