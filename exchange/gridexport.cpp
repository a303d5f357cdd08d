/*
 * Copies a grid to a sheet as the user sees it. The visible columns are first put in display order
 * and given a cell type each, then every row is written through the sink in that order. `order`,
 * `out` and `progress` run in parallel, so one index means the same column in all three.
 */
#include "gridexport.h"

#include "tablesink.h"

#include "ui/datagrid.h"
#include "ui/progresscell.h"

#include <QHeaderView>
#include <QTableView>

namespace exchange {

void exportGrid(ui::DataGrid& grid, const QString& sheetName, TableSink& sink, const Progress& told) {
    ui::QueryModel& model = *grid.model();
    // The model must hold all rows first, because rowCount() is both the loop's end and the total
    // told to the progress callback.
    model.fetchAll();
    // The columns in the order the user sees them (they may have been moved), hidden ones left out.
    const QHeaderView* header = grid.view()->horizontalHeader();
    QList<int> order;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid.view()->isColumnHidden(logical))
            order << logical;
    }
    const QList<ui::Column>& columns = model.columns();
    QList<ExportColumn> out;
    QList<const ui::ProgressCell*> progress;
    for (int c : order) {
        // Null for a column without a progress bar. A column with one is written as the bar's
        // text, so its type has to be text even where the field is an integer.
        const auto* bar = qobject_cast<const ui::ProgressCell*>(grid.view()->itemDelegateForColumn(c));
        progress << bar;
        CellType type = CellType::Text;
        switch (columns[c].kind) {
        case ui::ColumnKind::RowNumber:
        case ui::ColumnKind::Integer:
            type = bar ? CellType::Text : CellType::Integer;
            break;
        case ui::ColumnKind::Money:
            type = CellType::Money;
            break;
        case ui::ColumnKind::Day:
            type = CellType::Day;
            break;
        case ui::ColumnKind::Text:
            break;
        }
        // A grid width of 140 becomes 20, and 35 would give 5 but is raised to 8.
        out << ExportColumn{columns[c].title, type, std::max(8, columns[c].width / 7)};
    }
    sink.beginSheet(sheetName, out);
    for (int row = 0; row < model.rowCount(); ++row) {
        QList<Cell> cells;
        for (int i = 0; i < order.size(); ++i) {
            const ui::Column& col = columns[order[i]];
            if (progress[i]) {
                const auto bar = progress[i]->bar(row, 100);
                cells << (bar ? Cell::ofText(bar->text) : Cell::empty());
                continue;
            }
            // Running numbers come from the row's position, so they are written before the null
            // check, which reads a field.
            if (col.kind == ui::ColumnKind::RowNumber) {
                cells << Cell::ofInteger(row + 1);
                continue;
            }
            // A null becomes an empty cell and not a 0 or an invalid day.
            if (model.isNull(row, col.field)) {
                cells << Cell::empty();
                continue;
            }
            switch (col.kind) {
            case ui::ColumnKind::Money:
                cells << Cell::ofMoney(model.money(row, col.field));
                break;
            case ui::ColumnKind::Day:
                cells << Cell::ofDay(model.day(row, col.field));
                break;
            case ui::ColumnKind::Integer:
                cells << Cell::ofInteger(model.integer(row, col.field));
                break;
            default:
                cells << Cell::ofText(model.data(model.index(row, order[i])).toString());
                break;
            }
        }
        sink.addRow(cells);
        // Asked after rows 5000, 10000 and so on; an empty callback can't stop the export.
        if ((row + 1) % 5000 == 0 && told && !told(row + 1, model.rowCount()))
            throw ExportCancelled();
    }
}

void exportGridToFile(ui::DataGrid& grid, const QString& sheetName, const QString& path,
                      const Progress& progress) {
    auto sink = openSink(path);
    exportGrid(grid, sheetName, *sink, progress);
    // Reached only when every row was written; a cancelled or failed export leaves the sink
    // unfinished.
    sink->finish();
}

} // namespace exchange
