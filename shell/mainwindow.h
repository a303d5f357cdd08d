#pragma once

#include <QWidget>

namespace ui {
struct AppContext;
class PageRegistry;
} // namespace ui

namespace shell {

// The main window: borderless, 900 × 617, the program's frame after login.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(ui::AppContext& ctx, const ui::PageRegistry& registry, QWidget* parent = nullptr);

private:
    ui::AppContext& ctx_;
    const ui::PageRegistry& registry_;
};

} // namespace shell
