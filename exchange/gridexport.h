#pragma once

#include <QString>

namespace ui {
class DataGrid;
}

namespace exchange {

class TableSink;

// Writes what a list page's grid shows now (every row of its current search, its column titles,
// running numbers as numbers, amounts, days, progress cells as their percentage) as one sheet.
void exportGrid(ui::DataGrid& grid, const QString& sheetName, TableSink& sink);
void exportGridToFile(ui::DataGrid& grid, const QString& sheetName, const QString& path);

} // namespace exchange
