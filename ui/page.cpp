/*
 * Ties a page's life to Qt's show and resize events: both lay it out, and showing also runs the
 * hook that fills it. A free function computes the shared toolbar, grid and bottom geometry.
 */
#include "page.h"

#include <QShowEvent>

namespace ui {

Page::Page(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setAttribute(Qt::WA_StyledBackground, true);
}

void Page::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // and don't rebuild the content.
    if (!e->spontaneous()) {
        relayout();
        pageShown();
    }
}

void Page::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

void layoutToolbarPage(QWidget* page, QWidget* toolbar, QWidget* grid, QWidget* bottom, int left, int gridHeight) {
    const int w = page->width();
    const int h = page->height();
    if (toolbar)
        toolbar->setGeometry(left, 5, w - left - 5, 40);
    if (grid)
        grid->setGeometry(left, 50, w - left - 5, bottom ? gridHeight : h - 55);
    // With h = 600 and gridHeight = 250 the bottom part starts at 305 and is 290 high, ending at
    // 595.
    if (bottom)
        bottom->setGeometry(left, 50 + gridHeight + 5, w - left - 5, h - (50 + gridHeight + 5) - 5);
}

} // namespace ui
