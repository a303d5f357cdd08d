#pragma once

#include "appcontext.h"

#include <QWidget>

namespace store {
class Database;
}

namespace ui {

// Base of every page (frame) that the main window or the system page hosts. A page builds its
// content each time it becomes visible (pageShown) and lays itself out on every resize.
class Page : public QWidget {
    Q_OBJECT
public:
    Page(AppContext& ctx, QWidget* parent);

protected:
    AppContext& ctx() const { return ctx_; }
    store::Database& db() const { return ctx_.db; }

    virtual void pageShown() {}
    virtual void relayout() {}

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    AppContext& ctx_;
};

// The usual page layout: toolbar at (left, 5, W - left - 5, 40), grid from top 50 with the given
// height, and the bottom part below it down to H - 5. left is 80 where a sub-navigation panel
// lies over the page, 5 elsewhere. A null part is skipped.
void layoutToolbarPage(QWidget* page, QWidget* toolbar, QWidget* grid, QWidget* bottom, int left = 80,
                       int gridHeight = 250);

} // namespace ui
