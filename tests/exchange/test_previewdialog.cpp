/*
 * Exercises the bill import from its widgets down to the database rows. Bill bytes go through
 * readBillData into ImportPreviewDialog, whose PreviewModel shows what will happen to each line.
 * The tests change that outcome through the dialog's combos and buttons, import, and then compare
 * the model's columns, the recorded messages and the stored rows. The last two tests start from
 * the page's import button instead. That click blocks while windows are open, so a zero-interval
 * timer has to act from inside it.
 */
#include "a11ywalk.h"
#include "fixtures.h"
#include "msgrecorder.h"
#include "testdb.h"

#include "exchange/billreader.h"
#include "exchange/filechooser.h"
#include "exchange/listactions.h"
#include "exchange/importrules.h"
#include "exchange/previewdialog.h"
#include "exchange/previewmodel.h"
#include "exchange/rulesdialog.h"
#include "exchange/textdecode.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/listpage.h"
#include "ui/toolbar.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace exchange;
using store::EntryKind;

namespace {

// A list page of the simplest kind that takes bills, counting its searches.
class BillPage : public QWidget, public ui::ListPage {
public:
    // Both widgets are children of the page, which deletes them, so the members are plain
    // pointers. Being descendants of the page also lets the tests find the added button with
    // findChild on the page.
    BillPage() : toolbar_(new ui::Toolbar(this)), grid_(new ui::DataGrid(this)) {}
    ui::Toolbar* listToolbar() const override { return toolbar_; }
    ui::DataGrid* listGrid() const override { return grid_; }
    QString listName() const override { return QStringLiteral("支出"); }
    void searchAgain() override { ++searches; }
    bool takesBills() const override { return true; }
    // Shows whether an import led to a new search: after one unrecognised file and one imported
    // file it must be 1, not 2.
    int searches = 0;

private:
    ui::Toolbar* toolbar_;
    ui::DataGrid* grid_;
};

// Reads the display text from top to bottom, so one comparison with a list checks the row count,
// the order and the contents together.
QStringList column(const PreviewModel* m, int col) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, col)).toString();
    return out;
}

// The Select flag only adds to a selection, so the old one is cleared first. Rows widens each
// index in column 0 to its whole row; {0, 1, 2, 4} leaves row 3 unselected.
void selectRows(QTableView* t, const QList<int>& rows) {
    t->clearSelection();
    for (int r : rows)
        t->selectionModel()->select(t->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Matches by the end of the text because a sub-category is listed behind its parent, as in "/ 午餐".
// The first match wins.
void chooseCategory(QComboBox* combo, const QString& endsWith) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).endsWith(endsWith)) {
            combo->setCurrentIndex(i);
            return;
        }
    // Aborts the whole test program. Returning quietly would leave the previous category in the
    // combo, and the test would go on with the wrong one.
    qFatal("no category %s", qPrintable(endsWith));
}

// Members are initialised in the order they are declared, so t must stay above bank and mum, which
// insert into it. Tests declare the fixture before any dialog, so the dialogs are destroyed while
// the database still exists.
struct Fixture {
    TestDb t{TestDb::Content::Starting};
    MsgRecorder msgs;
    qint64 bank = t.addAccount(QStringLiteral("招商银行"));
    qint64 mum = t.addMember(QStringLiteral("妈妈"));
};

// The progress window of a long step: a window of its own, never a child of the page.
QProgressDialog* progressWindow() {
    // Looks among the top-level widgets by object name. Null means that no such window exists,
    // which the cancel test relies on twice: while waiting for the step and when checking that the
    // window has gone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("progressWindow"))
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

} // namespace

class TestPreviewDialog : public QObject {
    Q_OBJECT
private slots:
    void listsEveryLineWithWhatHappensToIt() {
        Fixture f;
        ImportPreviewDialog d(f.t.db(), readBillData(encodeGb18030(fixtures::alipayNew())), QStringLiteral("妈妈"));
        // Checks the model's consistency now and again whenever the model signals a change, and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(d.model());
        const PreviewModel* m = d.model();
        QCOMPARE(column(m, PreviewModel::Line), QStringList({"16", "17", "18", "19", "20"}));
        // The line that counts as neither income nor expense has an empty kind. It is skipped, and
        // like the closed payment below it, it shows no account.
        QCOMPARE(column(m, PreviewModel::Kind), QStringList({"支出", "收入", "", "支出", "支出"}));
        QCOMPARE(column(m, PreviewModel::Amount), QStringList({"25.50", "100.00", "20.00", "45.00", "4.00"}));
        QCOMPARE(column(m, PreviewModel::Account), QStringList({"招商银行", "招商银行", "", "", "招商银行"}));
        QCOMPARE(column(m, PreviewModel::Action),
                 QStringList({"导入", "导入", "跳过：不计收支", "跳过：交易关闭或退款（交易关闭）", "导入"}));
        QCOMPARE(d.findChild<QComboBox*>(QStringLiteral("memberCombo"))->currentText(), QStringLiteral("妈妈"));
        // The counts must agree with the Action column: three lines marked 导入 and two skipped, one
        // for each reason, make the five lines listed.
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("summaryLabel"))->text(),
                 QStringLiteral("将导入 3 行，跳过 2 行（不计收支 1 行，交易关闭或退款 1 行）。"));
    }

    // A screen reader finds a name on every control of the preview and of the rules.
    void everyControlIsNamed() {
        Fixture f;
        ImportPreviewDialog d(f.t.db(), readBillData(encodeGb18030(fixtures::alipayNew())), QStringLiteral("妈妈"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QStringList problems = a11y::unnamedControls(&d);
        // The joined list is the failure text, so a single run names all the controls that lack a
        // name.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        ImportRulesDialog rules(f.t.db());
        rules.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rules));
        problems = a11y::unnamedControls(&rules);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void chosenCategoriesAccountAndMemberAreImportedAndLearned() {
        Fixture f;
        ImportPreviewDialog d(f.t.db(), readBillData(encodeGb18030(fixtures::alipayNew())), QString());
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("categoryCombo"));
        // A selection of lines of both kinds: an expense sub-category goes to the expense lines only.
        selectRows(d.table(), {0, 1, 2, 4});
        chooseCategory(combo, QStringLiteral("/ 午餐"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("applyCategoryButton")), Qt::LeftButton);
        // Rows 0 and 4 are expenses and take 午餐. Row 1 is an income and keeps its default 待分类, and
        // row 2 is skipped, so it stays empty although it was selected.
        QCOMPARE(column(d.model(), PreviewModel::Category), QStringList({"午餐", "待分类", "", "", "午餐"}));
        selectRows(d.table(), {3}); // a skipped line takes nothing
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("applyCategoryButton")), Qt::LeftButton);
        QCOMPARE(f.msgs.last(), QStringLiteral("请先在列表中选择要导入的支出行。"));

        auto* account = d.findChild<QComboBox*>(QStringLiteral("accountCombo"));
        account->setCurrentIndex(account->findText(QStringLiteral("现金")));
        // The first line showed 招商银行 in the test above; an account picked in the combo replaces
        // the one taken from the bill.
        QCOMPARE(column(d.model(), PreviewModel::Account).first(), QStringLiteral("现金"));
        auto* member = d.findChild<QComboBox*>(QStringLiteral("memberCombo"));
        member->setCurrentIndex(member->findText(QStringLiteral("妈妈")));

        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("importButton")), Qt::LeftButton);
        // The dialog was never run with exec(), so its result is read directly after the click.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(f.msgs.last(), QStringLiteral("导入 3 行，跳过 2 行（不计收支 1 行，交易关闭或退款 1 行）。"));
        // Only the two expense lines given 午餐 can match. Joining category, account and member in
        // one query proves that all three choices reached the same rows.
        QCOMPARE(f.t.db().scalarInt(QStringLiteral(
                     "SELECT COUNT(*) FROM v_zhichu WHERE f_name='午餐' AND z_name='现金' AND s_name='妈妈'")),
                 2);
        const QList<ImportRule> rules = loadRules(f.t.db());
        QCOMPARE(rules.size(), 2); // 示例面馆 and 示例地铁; 张三 kept the default
    }

    void failedImportKeepsTheDialogOpen() {
        Fixture f;
        // RAISE(ABORT) undoes only the INSERT that failed and leaves a surrounding transaction
        // open. That no expense rows remain must therefore come from the import itself, not from
        // the trigger.
        f.t.db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON s_shouru "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        ImportPreviewDialog d(f.t.db(), readBillData(encodeGb18030(fixtures::alipayNew())), QString());
        // Shown first, because isVisible() would be false for a dialog that was never opened and
        // the check below would prove nothing.
        d.show();
        QVERIFY(!d.importNow());
        QVERIFY(d.isVisible());
        QVERIFY(f.msgs.last().contains(QStringLiteral("disk full"))); // as the detail of the Chinese sentence
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 0);
    }

    void genericCsvColumnsCanBeMappedAgain() {
        Fixture f;
        // None of these headers is recognised as a date or an amount, so the line cannot be read
        // until the columns are assigned by hand.
        const QByteArray csv = QByteArrayLiteral("when,what,value,who\n2024-01-02,lunch,-15.00,Shop\n");
        ImportPreviewDialog d(f.t.db(), readBillData(csv), QString());
        QCOMPARE(column(d.model(), PreviewModel::Action).first(),
                 QStringLiteral("跳过：无法读取（请先指定日期列和金额列）"));
        auto* day = d.findChild<QComboBox*>(QStringLiteral("mapDay"));
        auto* amount = d.findChild<QComboBox*>(QStringLiteral("mapAmount"));
        auto* party = d.findChild<QComboBox*>(QStringLiteral("mapParty"));
        // findText gives -1 for a missing header, which would clear the combo and make the checks
        // below fail.
        day->setCurrentIndex(day->findText(QStringLiteral("when")));
        amount->setCurrentIndex(amount->findText(QStringLiteral("value")));
        party->setCurrentIndex(party->findText(QStringLiteral("who")));
        QCOMPARE(column(d.model(), PreviewModel::Action).first(), QStringLiteral("导入"));
        // The bill has -15.00; the model shows the amount without its sign.
        QCOMPARE(column(d.model(), PreviewModel::Amount).first(), QStringLiteral("15.00"));
        QCOMPARE(column(d.model(), PreviewModel::Party).first(), QStringLiteral("Shop"));
    }

    void rulesCanBeSeenAndDeleted() {
        Fixture f;
        ImportPlan plan = planImport(f.t.db(), readBillData(encodeGb18030(fixtures::alipayNew())));
        // Works on the plan directly, without the preview. Each of the two choices, one for an
        // expense line and one for an income line, becomes a rule when runImport stores the plan.
        plan.choose(0, *plan.categoryByName(EntryKind::Expense, QStringLiteral("午餐")));
        plan.choose(1, *plan.categoryByName(EntryKind::Income, QStringLiteral("红包礼金")));
        runImport(f.t.db(), plan);
        ImportRulesDialog rules(f.t.db());
        QTableWidget* table = rules.table();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("交易对方"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("张三"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("红包礼金"));
        table->selectRow(0);
        QTest::mouseClick(rules.findChild<QPushButton*>(QStringLiteral("deleteRuleButton")), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 1);
        // Reads the rules from the database again, so the deletion is proved there and not just in
        // the table widget.
        QCOMPARE(loadRules(f.t.db()).first().text, QStringLiteral("示例面馆"));
    }

    void importButtonReadsTheFileAndSearchesAgain() {
        Fixture f;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        BillPage page;
        addImportButton(&page, page, ctx);

        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.csv"));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("just one column\nand nothing else\n");
        // Closing writes out the buffered bytes before the import opens the same file.
        out.close();
        // Replaces the file chooser, so no file window opens. The lambda holds a reference to the
        // path, which must outlive the click.
        ctx.outside.chooseFile = [&](const QString&) { return bad; };
        page.findChild<QPushButton*>(QStringLiteral("importButton"))->click();
        QCOMPARE(f.msgs.last(), QStringLiteral("无法识别此文件：它不是支付宝或微信支付账单，也不是 CSV 或 QIF 文件。"));

        const QString good = dir.filePath(QStringLiteral("bill.qif"));
        QFile q(good);
        QVERIFY(q.open(QIODevice::WriteOnly));
        q.write(fixtures::qif().toUtf8());
        q.close();
        ctx.outside.chooseFile = [&](const QString&) { return good; };
        // Events run while the bill is read too: the preview is answered once it is open.
        QTimer answer;
        answer.setInterval(0);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // The active modal widget can be something else, or nothing, while the bill is being
            // read. The cast then gives null and the next tick tries again.
            if (auto* d = qobject_cast<ImportPreviewDialog*>(QApplication::activeModalWidget())) {
                // Stopped before importing, so that a tick during the import cannot start a second
                // one.
                answer.stop();
                d->importNow();
            }
        });
        answer.start();
        page.findChild<QPushButton*>(QStringLiteral("importButton"))->click();
        QCOMPARE(page.searches, 1);
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 3);
    }

    void cancelWhileReadingOrPreviewingChangesNothing_data() {
        // The text must equal the progress label exactly, since it decides at which step the
        // watcher cancels.
        QTest::addColumn<QString>("step");
        QTest::newRow("reading") << QStringLiteral("正在读取账单…");
        QTest::newRow("preview") << QStringLiteral("正在准备导入预览…");
    }
    void cancelWhileReadingOrPreviewingChangesNothing() {
        QFETCH(QString, step);
        Fixture f;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        BillPage page;
        addImportButton(&page, page, ctx);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alipay.csv"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(encodeGb18030(fixtures::alipayNew()));
        out.close();
        ctx.outside.chooseFile = [&](const QString&) { return path; };
        auto fileBytes = [&] {
            QFile db(f.t.path());
            return db.open(QIODevice::ReadOnly) ? db.readAll() : QByteArray();
        };
        // Taken after the context and the button are set up, so only the cancelled import can
        // account for a difference.
        const QByteArray before = fileBytes();

        // Presses "取消" as soon as the progress window shows the step; a preview that opens anyway is closed.
        bool previewOpened = false;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* progress = progressWindow();
            // Testing wasCanceled() keeps later ticks from cancelling again while the window is
            // still up.
            if (progress && progress->labelText() == step && !progress->wasCanceled())
                progress->cancel();
            if (auto* d = qobject_cast<ImportPreviewDialog*>(QApplication::activeModalWidget())) {
                previewOpened = true;
                // Without this an unexpected preview would keep the click below from returning,
                // and the test would hang instead of failing.
                d->reject();
            }
        });
        watcher.start();
        page.findChild<QPushButton*>(QStringLiteral("importButton"))->click();
        watcher.stop();

        QVERIFY(!previewOpened);
        QCOMPARE(f.msgs.last(), QStringLiteral("导入已取消，数据库没有任何改动。"));
        QVERIFY(!progressWindow());
        QCOMPARE(fileBytes(), before);
        // SQLite refuses a BEGIN inside an open transaction, which is what turns this statement
        // into a check.
        f.t.db().execScript(QStringLiteral("BEGIN; ROLLBACK;")); // no transaction was left open
    }
};

QTEST_MAIN(TestPreviewDialog)
#include "test_previewdialog.moc"
