#include "pagehost.h"

#include "ui/appcontext.h"
#include "ui/pageregistry.h"
#include "ui/pageslots.h"

#include <QWidget>

namespace shell {

PageHost::PageHost(ui::AppContext& ctx, const ui::PageRegistry& registry, QWidget* owner, QWidget* host,
                   QWidget* bookkeepingPanel, QWidget* planningPanel)
    : ctx_(ctx), registry_(registry), owner_(owner), host_(host), bookkeepingPanel_(bookkeepingPanel),
      planningPanel_(planningPanel) {}

QString PageHost::pageClass(const QWidget* page) {
    return ui::pageClass(page);
}

void PageHost::changePage(const QString& className, bool bookkeeping, bool planning, ui::EntryKindArg kind) {
    QWidget* page = ui::replacePage(ctx_.currentPage, ctx_.previousPage, className,
                                    [&] { return registry_.create(className, ctx_, owner_, kind); });
    if (page)
        registry_.extend(page, ctx_);
    ShowPage(bookkeeping, planning);
}

void PageHost::ShowPage(bool bookkeeping, bool planning) {
    bookkeepingPanel_->setVisible(bookkeeping);
    planningPanel_->setVisible(planning);
    freeSubPages();
    // Also when no subsystem offers the page yet: the host then shows nothing rather than the old
    // page.
    ui::placePage(ctx_.currentPage, host_, ctx_.previousPage);
    // What the tools module put into the host goes with the page change as well.
    const auto children = host_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (child != ctx_.currentPage.data())
            delete child;
    bookkeepingPanel_->raise();
    planningPanel_->raise();
}

void PageHost::freeSubPages() {
    ui::freeSlot(ctx_.currentSubPage);
    ui::freeSlot(ctx_.previousSubPage);
}

} // namespace shell
