// Renders the import preview of a made-up Alipay bill, for the README:
//   cmake --build build --target import_screenshot && QT_QPA_PLATFORM=offscreen build/bin/import_screenshot DIR
#include "fixtures.h"
#include "testdb.h"

#include "exchange/billreader.h"
#include "exchange/previewdialog.h"
#include "exchange/textdecode.h"
#include "ui/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QTableView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::applySkin(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    TestDb t(TestDb::Content::Starting);
    t.addAccount(QStringLiteral("招商银行"));
    exchange::ImportPreviewDialog d(t.db(), exchange::readBillData(exchange::encodeGb18030(fixtures::alipayNew())),
                                    QStringLiteral("管理员"));
    d.resize(900, 400);
    auto* combo = d.findChild<QComboBox*>(QStringLiteral("categoryCombo"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("支出 · 餐饮 / 午餐")));
    d.table()->selectionModel()->select(d.table()->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    d.applyCategoryToSelection(store::EntryKind::Expense, combo->currentData().toList().value(1).toLongLong());
    d.show();
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("import-preview.png"));
    if (!d.grab().save(path))
        return 1;
    return 0;
}
