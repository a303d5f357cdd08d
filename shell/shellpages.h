#pragma once

namespace ui {
class PageRegistry;
}

namespace shell {

// Adds the home page and the welcome page to the main window's registry.
void registerShellPages(ui::PageRegistry& registry);

} // namespace shell
