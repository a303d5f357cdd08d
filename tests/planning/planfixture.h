#pragma once

#include "testdb.h"

#include "ui/appcontext.h"
#include "ui/progresscell.h"

#include <QImage>
#include <QModelIndex>

namespace ui {
class DataGrid;
}

// A page's world: the test database and the context a page is created in.
struct PageWorld {
    TestDb tdb;
    ui::AppContext ctx{tdb.db(), tdb.settings()};
};

// What the progress column of a grid shows for one row.
struct CellLook {
    QString text;        // the figure written, empty when nothing is painted
    int redPixels = 0;   // red pixels along the cell's middle line
    int greenPixels = 0; // green pixels along the same line
    int cellWidth = 0;
};
CellLook lookAt(ui::DataGrid* grid, int row, int column);
// What a screen reader reads for one cell of the grid (its accessible table's cell name).
QString spokenCell(ui::DataGrid* grid, int row, int column);
