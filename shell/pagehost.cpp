#include "pagehost.h"

#include "listactions.h"

#include "ui/appcontext.h"
#include "ui/pageregistry.h"

#include <QWidget>

namespace shell {

namespace {
constexpr const char* PageClassProperty = "pageClass";

void freeSlot(QPointer<QWidget>& slot) {
    delete slot.data();
    slot.clear();
}
} // namespace

PageHost::PageHost(ui::AppContext& ctx, const ui::PageRegistry& registry, QWidget* owner, QWidget* host,
                   QWidget* bookkeepingPanel, QWidget* planningPanel)
    : ctx_(ctx), registry_(registry), owner_(owner), host_(host), bookkeepingPanel_(bookkeepingPanel),
      planningPanel_(planningPanel) {}

QString PageHost::pageClass(const QWidget* page) {
    return page ? page->property(PageClassProperty).toString() : QString();
}

void PageHost::changePage(const QString& className, bool bookkeeping, bool planning) {
    if (ctx_.currentPage)
        ctx_.previousPage = ctx_.currentPage;
    if (ctx_.previousPage && pageClass(ctx_.previousPage) == className)
        freeSlot(ctx_.previousPage);
    QWidget* page = registry_.create(className, ctx_, owner_);
    if (page) {
        page->hide();
        page->setProperty(PageClassProperty, className);
        addExchangeActions(className, page, ctx_);
    }
    ctx_.currentPage = page;
    ShowPage(bookkeeping, planning);
}

void PageHost::ShowPage(bool bookkeeping, bool planning) {
    bookkeepingPanel_->setVisible(bookkeeping);
    planningPanel_->setVisible(planning);
    freeSubPages();
    if (QWidget* page = ctx_.currentPage) {
        page->hide();
        page->setParent(host_);
        page->setGeometry(0, 0, host_->width(), host_->height());
        page->show();
        page->update();
    }
    // Also when no subsystem offers the page yet: the host then shows nothing rather than the old
    // page.
    freeSlot(ctx_.previousPage);
    // What the tools module put into the host goes with the page change as well.
    const auto children = host_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (child != ctx_.currentPage.data())
            delete child;
    bookkeepingPanel_->raise();
    planningPanel_->raise();
}

void PageHost::freeSubPages() {
    freeSlot(ctx_.currentSubPage);
    freeSlot(ctx_.previousSubPage);
}

} // namespace shell
