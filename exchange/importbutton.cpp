#include "importbutton.h"

#include "billreader.h"
#include "filechooser.h"
#include "previewdialog.h"

#include "ui/appcontext.h"
#include "ui/guard.h"
#include "ui/progresswindow.h"
#include "ui/toolbar.h"

#include <QPushButton>

namespace exchange {

void importBill(QWidget* page, ui::AppContext& ctx, const QString& member) {
    std::optional<ImportPreviewDialog> preview;
    ui::guard(page, [&] {
        const QString path = chooseFileToOpen(page, QStringLiteral("导入账单"),
                                              QStringLiteral("账单文件 (*.csv *.xlsx *.qif *.txt);;所有文件 (*)"));
        if (path.isEmpty())
            return;
        ui::ProgressWindow progress(page, QStringLiteral("正在读取账单…"));
        Bill bill = readBill(path, progress.callback());
        progress.setLabel(QStringLiteral("正在准备导入预览…"));
        preview.emplace(ctx.db, std::move(bill), member, page, progress.callback());
    });
    if (!preview || preview->exec() != QDialog::Accepted)
        return;
    if (auto* search = page->findChild<QPushButton*>(QStringLiteral("sSpeedButton6")))
        search->click();
}

void addImportButton(QWidget* page, ui::AppContext& ctx, const QString& member) {
    auto* toolbar = page->findChild<ui::Toolbar*>(QStringLiteral("sPanel4"));
    if (!toolbar)
        return;
    QPushButton* button = toolbar->addButton(QStringLiteral("导入"), QStringLiteral("importButton"));
    QObject::connect(button, &QPushButton::clicked, page, [page, &ctx, member] { importBill(page, ctx, member); });
}

} // namespace exchange
