#pragma once

namespace ui {
class PageRegistry;
}

namespace exchange {

// Gives every list page "导出", and the pages that take bills also "导入".
void registerListActions(ui::PageRegistry& registry);

} // namespace exchange
