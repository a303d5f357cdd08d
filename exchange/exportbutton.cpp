/*
 * Puts an export button on a list page, with a menu to write either the list on show or the whole
 * book. Both actions follow the same path: ask for a file, write it under a progress window, then
 * tell the number of rows. They run inside ui::guard, and the closing message is reached only when
 * nothing was thrown on the way.
 */
#include "listactions.h"

#include "bookexport.h"
#include "filechooser.h"
#include "gridexport.h"
#include "tablesink.h"

#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/listpage.h"
#include "ui/messages.h"
#include "ui/progresswindow.h"
#include "ui/toolbar.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace exchange {

namespace {

const QString& fileFilter() {
    static const QString f = QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件（UTF-8） (*.csv)");
    return f;
}

} // namespace

void exportCurrentList(QWidget* page, ui::ListPage& list, ui::AppContext& ctx) {
    ui::DataGrid* grid = list.listGrid();
    const QString name = list.listName();
    ui::guard(page, [&] {
        const QString path = chooseFileToSave(
            page, ctx, QStringLiteral("导出当前列表"),
            name + QLatin1Char('-') + store::dayText(store::Clock::today()) + QStringLiteral(".xlsx"), fileFilter());
        // No path means no file was chosen, so the export ends without a message.
        if (path.isEmpty())
            return;
        {
            // The inner block destroys the progress window before the message box opens.
            ui::ProgressWindow progress(page, QStringLiteral("正在导出当前列表…"));
            exportGridToFile(*grid, name, path, progress.callback());
        }
        ui::msg::info(page, QStringLiteral("已导出 %1 行到“%2”。").arg(grid->rowCount()).arg(path));
    });
}

void exportWholeBook(QWidget* page, ui::AppContext& ctx) {
    ui::guard(page, [&] {
        const QString path =
            chooseFileToSave(page, ctx, QStringLiteral("导出全部账目"),
                             QStringLiteral("栎栎账本-%1.xlsx").arg(store::dayText(store::Clock::today())),
                             QStringLiteral("Excel 工作簿 (*.xlsx)"));
        if (path.isEmpty())
            return;
        // The chosen path can still have another ending despite the dialog's filter. It is checked
        // before openSink, so nothing has been written when the export is refused.
        if (!isXlsxPath(path)) {
            ui::msg::info(page, QStringLiteral("全部账目只能导出为 Excel 工作簿（.xlsx）。"));
            return;
        }
        qint64 rows = 0;
        {
            ui::ProgressWindow progress(page, QStringLiteral("正在导出全部账目…"));
            auto sink = openSink(path);
            // The empty range sets no limit on either side, so entries of all days are written.
            rows = exportBook(ctx.db, BookPart::All, {}, *sink, progress.callback());
            progress.setLabel(QStringLiteral("正在保存“%1”…").arg(path));
            // Must follow exportBook, as the sink is not complete until then. When the export is
            // cancelled or fails, the exception skips this call.
            sink->finish();
        }
        ui::msg::info(page, QStringLiteral("已导出全部账目（%1 行）到“%2”。").arg(rows).arg(path));
    });
}

void addExportButton(QWidget* page, ui::ListPage& list, ui::AppContext& ctx) {
    QPushButton* button = list.listToolbar()->addButton(QStringLiteral("导出"), QStringLiteral("exportButton"));
    // The button is the menu's parent and deletes it.
    auto* menu = new QMenu(button);
    QAction* current = menu->addAction(QStringLiteral("导出当前列表…"));
    current->setObjectName(QStringLiteral("exportListAction"));
    QAction* book = menu->addAction(QStringLiteral("导出全部账目…"));
    book->setObjectName(QStringLiteral("exportBookAction"));
    // The lambdas hold list and ctx by reference, so both must live as long as the page. With page
    // as the context object, the connections end when it is destroyed.
    QObject::connect(current, &QAction::triggered, page, [page, &list, &ctx] { exportCurrentList(page, list, ctx); });
    QObject::connect(book, &QAction::triggered, page, [page, &ctx] { exportWholeBook(page, ctx); });
    // The point (0, height) is the button's lower left corner, so a button 30 pixels high opens
    // its menu 30 pixels below its top edge. popup returns at once, and the chosen action arrives
    // through triggered.
    QObject::connect(button, &QPushButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

} // namespace exchange
