#pragma once

#include "ui/pageregistry.h"

#include <QString>

class QWidget;

namespace ui {
struct AppContext;
}

namespace shell {

// One page at a time in the page host sPanel1. Every page change creates a fresh page; two pages of
// one class never exist together; when the classes differ, the new page is complete in the host
// before the old one is freed. The page slots live in the AppContext so the system page can use
// its sub-page slots.
class PageHost {
public:
    PageHost(ui::AppContext& ctx, const ui::PageRegistry& registry, QWidget* owner, QWidget* host,
             QWidget* bookkeepingPanel, QWidget* planningPanel);

    // A page change to `className` with the panel flags (a, b); `kind` for a page of either kind.
    void changePage(const QString& className, bool bookkeeping, bool planning, ui::EntryKindArg kind = {});
    // The placing step every page change ends with.
    void ShowPage(bool bookkeeping, bool planning);
    // Frees CurrentSubPage and PreviousSubPage and clears both.
    void freeSubPages();

    static QString pageClass(const QWidget* page); // the class name the page was created under

private:
    ui::AppContext& ctx_;
    const ui::PageRegistry& registry_;
    QWidget* owner_;
    QWidget* host_;
    QWidget* bookkeepingPanel_;
    QWidget* planningPanel_;
};

} // namespace shell
