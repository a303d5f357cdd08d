/*
 * Reads a grid cell back as a user meets it: lookAt gives the bar's text and painted colours,
 * spokenCell the accessible name.
 */
#include "planfixture.h"

#include <QAccessible>

#include "ui/datagrid.h"

#include <QTableView>

// Scrolls first, because only a cell inside the viewport appears in the grabbed image. The text
// stays empty when the column has no ProgressCell delegate or the row has no bar.
CellLook lookAt(ui::DataGrid* grid, int row, int column) {
    QTableView* view = grid->view();
    const QModelIndex index = grid->model()->index(row, column);
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    CellLook look;
    look.cellWidth = r.width();
    if (auto* cell = qobject_cast<ui::ProgressCell*>(view->itemDelegateForColumn(column)))
        if (const auto b = cell->bar(row, r.width()))
            look.text = b->text;
    const QImage image = view->viewport()->grab().toImage();
    const int y = r.top() + 5; // above the figure's glyphs
    for (int x = r.left(); x <= r.right(); ++x) {
        // The grab is in device pixels: at ratio 2, x = 10 is read at 20.
        const QColor c = image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio());
        if (c == ui::ProgressCell::red())
            ++look.redPixels;
        else if (c == ui::ProgressCell::green())
            ++look.greenPixels;
    }
    return look;
}

QString spokenCell(ui::DataGrid* grid, int row, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid->view());
    if (!table || !table->tableInterface())
        return QStringLiteral("(no accessible table)");
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
}
