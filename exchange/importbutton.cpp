/*
 * Runs an import from the toolbar click to the refreshed list: a file is picked and read, the
 * preview is prepared and shown, and an accepted preview makes the list search again.
 */
#include "listactions.h"

#include "billreader.h"
#include "filechooser.h"
#include "previewdialog.h"

#include "ui/appcontext.h"
#include "ui/guard.h"
#include "ui/listpage.h"
#include "ui/progresswindow.h"
#include "ui/toolbar.h"

#include <QPushButton>

namespace exchange {

void importBill(QWidget* page, ui::ListPage& list, ui::AppContext& ctx) {
    // Lives outside the guarded block so that the progress window is gone before the dialog opens.
    // It stays empty after a cancel or an error, and then nothing is shown.
    std::optional<ImportPreviewDialog> preview;
    ui::guard(page, [&] {
        const QString path = chooseFileToOpen(page, ctx, QStringLiteral("导入账单"),
                                              QStringLiteral("账单文件 (*.csv *.xlsx *.qif *.txt);;所有文件 (*)"));
        if (path.isEmpty())
            return;
        ui::ProgressWindow progress(page, QStringLiteral("正在读取账单…"));
        Bill bill = readBill(path, progress.callback());
        progress.setLabel(QStringLiteral("正在准备导入预览…"));
        preview.emplace(ctx.db, std::move(bill), ctx.member, page, progress.callback());
    });
    if (!preview || preview->exec() != QDialog::Accepted)
        return;
    list.searchAgain();
}

void addImportButton(QWidget* page, ui::ListPage& list, ui::AppContext& ctx) {
    QPushButton* button = list.listToolbar()->addButton(QStringLiteral("导入"), QStringLiteral("importButton"));
    // The connection ends with the page, but `list` and `ctx` are held by reference and must live
    // as long.
    QObject::connect(button, &QPushButton::clicked, page, [page, &list, &ctx] { importBill(page, list, ctx); });
}

} // namespace exchange
