/*
 * Changes the page of a host in two steps, sharing the caller's two slots. replacePage() makes the
 * new page and tags it with its class name as a dynamic property; placePage() then shows it and
 * frees the old one.
 */
#include "pageslots.h"

namespace ui {

namespace {
constexpr const char* PageClassProperty = "pageClass";
}

QString pageClass(const QWidget* page) {
    return page ? page->property(PageClassProperty).toString() : QString();
}

void freeSlot(QPointer<QWidget>& slot) {
    delete slot.data();
    slot.clear();
}

QWidget* replacePage(QPointer<QWidget>& current, QPointer<QWidget>& previous, const QString& className,
                     const std::function<QWidget*()>& create) {
    if (current)
        previous = current;
    // When current is this same page, its QPointer turns null too, so create() runs with neither
    // slot holding it.
    if (previous && pageClass(previous) == className)
        freeSlot(previous);
    QWidget* page = create();
    if (page) {
        page->hide();
        page->setProperty(PageClassProperty, className);
    }
    current = page;
    return page;
}

void placePage(QWidget* page, QWidget* host, QPointer<QWidget>& previous) {
    if (page) {
        page->hide();
        // setParent() leaves a widget hidden, so show() has to follow, after the geometry is set.
        page->setParent(host);
        page->setGeometry(0, 0, host->width(), host->height());
        page->show();
        page->update();
    }
    freeSlot(previous);
}

} // namespace ui
