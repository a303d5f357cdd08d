#include "importbutton.h"

#include "billreader.h"
#include "filechooser.h"
#include "previewdialog.h"

#include "ui/appcontext.h"
#include "ui/guard.h"
#include "ui/toolbar.h"

#include <QPushButton>

namespace exchange {

void importBill(QWidget* page, ui::AppContext& ctx, const QString& member) {
    std::optional<Bill> bill;
    ui::guard(page, [&] {
        const QString path = chooseFileToOpen(page, QStringLiteral("导入账单"),
                                              QStringLiteral("账单文件 (*.csv *.xlsx *.qif *.txt);;所有文件 (*)"));
        if (!path.isEmpty())
            bill = readBill(path);
    });
    if (!bill)
        return;
    ImportPreviewDialog preview(ctx.db, std::move(*bill), member, page);
    if (preview.exec() != QDialog::Accepted)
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
