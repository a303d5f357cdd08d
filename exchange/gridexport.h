#pragma once

#include "progress.h"

#include <QString>

namespace ui {
class DataGrid;
}

namespace exchange {

class TableSink;

// Writes what a list page's grid shows now (every row of its current search, its column titles,
// running numbers as numbers, amounts, days, progress cells as their percentage) as one sheet.
// `progress` is told the rows written every few thousand rows; when it says to stop, the export
// ends with ExportCancelled and the sink is left unfinished.
void exportGrid(ui::DataGrid& grid, const QString& sheetName, TableSink& sink, const Progress& progress = {});
void exportGridToFile(ui::DataGrid& grid, const QString& sheetName, const QString& path,
                      const Progress& progress = {});

} // namespace exchange
