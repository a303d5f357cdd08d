#include "listactions.h"

#include "ui/pageregistry.h"

namespace exchange {

void registerListActions(ui::PageRegistry& registry) {
    registry.addListPageExtension([](QWidget* page, ui::ListPage& list, ui::AppContext& ctx) {
        if (list.takesBills())
            addImportButton(page, list, ctx);
        addExportButton(page, list, ctx);
    });
}

} // namespace exchange
