#pragma once

namespace ui {
class PageRegistry;
}

namespace categories {

// Adds the category page and the add-category dialogs to the registry, for the system page and
// the entry dialogs.
void registerPages(ui::PageRegistry& registry);

} // namespace categories
