#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace ui {

class DataGrid;

// The keys of a list page, each doing what its button does (and saying so in the button's tooltip):
// Ctrl+N "增加" and F5 refresh anywhere in `page`'s window; Delete "删除" on the list. Enter on the list
// opens the row (the grid's own key, the same as a double click); "修改" names it in its tooltip.
// Any part may be missing; a list inside a page (page null) gets only its list keys.
struct ListKeys {
    QAbstractButton* add = nullptr;
    QAbstractButton* edit = nullptr;
    QAbstractButton* remove = nullptr;
    QAbstractButton* refreshButton = nullptr;
    std::function<void()> refresh; // when no button refreshes the list
};
void bindListKeys(QWidget* page, DataGrid* grid, const ListKeys& keys);

} // namespace ui
