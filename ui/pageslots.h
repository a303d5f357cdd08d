#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// A page host keeps two slots: the page it shows and the one that page replaces, kept only until
// the new one is in place. The main window's page host and the system page's sub-page panel both
// change pages this way.

// The class name a page was created under; empty for none.
QString pageClass(const QWidget* page);

// Frees the page in a slot and clears the slot.
void freeSlot(QPointer<QWidget>& slot);

// Begins a page change: the current page becomes the previous one, freed at once when it is of
// `className` (two pages of one class never live together); then `create` makes the new page,
// which becomes current, hidden and tagged with its class name. Returns it (null when `create`
// made none).
QWidget* replacePage(QPointer<QWidget>& current, QPointer<QWidget>& previous, const QString& className,
                     const std::function<QWidget*()>& create);

// Ends a page change: shows `page` (if any) filling `host`, then frees the previous page.
void placePage(QWidget* page, QWidget* host, QPointer<QWidget>& previous);

} // namespace ui
