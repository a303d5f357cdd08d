// Renders the import preview of a made-up Alipay bill, and that of a card's statement after the
// Alipay bill paid from the card (possible duplicates and transfers), for the README:
//   cmake --build build --target import_screenshot && QT_QPA_PLATFORM=offscreen build/bin/import_screenshot DIR
#include "fixtures.h"
#include "testdb.h"

#include "exchange/billreader.h"
#include "exchange/importer.h"
#include "exchange/previewdialog.h"
#include "exchange/previewmodel.h"
#include "exchange/textdecode.h"
#include "ui/lookupcombo.h"
#include "ui/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QTableView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Applied before the dialogs are built, so both pictures show the program's own look.
    ui::applySkin(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    TestDb t(TestDb::Content::Starting);
    t.addAccount(QStringLiteral("招商银行"));
    // The bill goes through the real encoding and reader, so the picture shows what a GB18030 file
    // would give. The account added above carries the name that starts the bill's card payment
    // method.
    exchange::ImportPreviewDialog d(t.db(), exchange::readBillData(exchange::encodeGb18030(fixtures::alipayNew())),
                                    QStringLiteral("管理员"));
    d.resize(900, 400);
    auto* combo = d.findChild<QComboBox*>(QStringLiteral("categoryCombo"));
    // findText() looks for the whole text and gives -1 when the combo has no such entry, so this
    // string has to follow the combo's wording.
    combo->setCurrentIndex(combo->findText(QStringLiteral("支出 · 餐饮 / 午餐")));
    // The category is applied to the selected rows, so the first row is selected beforehand.
    d.table()->selectionModel()->select(d.table()->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The entry's data is a list; its second value is passed on as the category id.
    d.applyCategoryToSelection(store::EntryKind::Expense, combo->currentData().toList().value(1).toLongLong());
    d.show();
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("import-preview.png"));
    if (!d.grab().save(path))
        return 1;

    // A second database, so nothing set up for the first picture shows in this one.
    TestDb family(TestDb::Content::Starting);
    const qint64 card = family.addAccount(QStringLiteral("招商银行"), yuan("5000"));
    const qint64 yuebao = family.addAccount(QStringLiteral("余额宝"));
    const qint64 credit = family.addAccount(QStringLiteral("信用卡"));
    const qint64 change = family.addAccount(QStringLiteral("微信零钱"));
    // The Alipay bill is really booked, not just previewed: the card's statement can be matched
    // only against entries already in the book. The pairs link names in the bill to accounts, so
    // those lines become moves between accounts.
    exchange::runImport(family.db(),
                        exchange::planImport(family.db(),
                                             exchange::readBillData(exchange::encodeGb18030(fixtures::monthAlipay())),
                                             QString(), {}, card,
                                             {{QStringLiteral("余额宝"), yuebao},
                                              {QStringLiteral("信用卡还款"), credit},
                                              {QStringLiteral("零钱"), change}}));
    exchange::ImportPreviewDialog both(
        family.db(), exchange::readBillData(exchange::encodeGb18030(fixtures::monthCard())), QStringLiteral("管理员"));
    // Puts the statement on the account that the Alipay payments were booked to, so the same money
    // meets in one place.
    both.findChild<ui::LookupCombo*>(QStringLiteral("accountCombo"))->selectId(card);
    both.resize(1280, 460);
    both.table()->setColumnWidth(exchange::PreviewModel::Party, 140);
    both.table()->setColumnWidth(exchange::PreviewModel::Account, 150);
    both.show();
    QApplication::processEvents();
    // A picture that can't be saved gives exit status 1, so a calling script notices it.
    return both.grab().save(QDir(out).filePath(QStringLiteral("import-samemoney.png"))) ? 0 : 1;
}
