/*
 * Drives the category page through its real buttons against a test database, once with income
 * tables and once with expense ones where the two differ. A Tree is built first to fill the
 * database and keep the new ids, then a Screen opens the page on that same database and finds its
 * two grids. Tests press row buttons, let a MsgRecorder answer the questions, and then compare
 * both the grids and the tables. Dialogs are handled by a zero-delay timer that has to be queued
 * before the press that opens them.
 */
#include "categories/categorypage.h"

#include "msgrecorder.h"
#include "testdb.h"

#include "ui/appcontext.h"
#include "ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using categories::TF_srfl;
using Action = TF_srfl::Action;

namespace {

// Per kind: the tables the page is given, and what a top-level delete must leave in s_yushuan.
struct Kind {
    bool income;
    QString categories;
    QString entries;
};

// Two top-level categories: A with sub-categories a1 (two entries) and a2 (one entry), B with b1
// (one entry) ... and C with none.
struct Tree {
    TestDb t;
    Kind kind;
    // Filled in by the constructor and kept after rows are deleted, so a test can still ask
    // whether a removed id has left anything behind.
    qint64 A = 0, B = 0, C = 0, a1 = 0, a2 = 0, b1 = 0;
    explicit Tree(const Kind& k) : kind(k) {
        A = t.addCategory(k.income, QStringLiteral("大类A"));
        B = t.addCategory(k.income, QStringLiteral("大类B"));
        C = t.addCategory(k.income, QStringLiteral("大类C"));
        // The last argument is the parent's id, so the top-level categories have to be added
        // before their sub-categories.
        a1 = t.addCategory(k.income, QStringLiteral("小类a1"), A);
        a2 = t.addCategory(k.income, QStringLiteral("小类a2"), A);
        b1 = t.addCategory(k.income, QStringLiteral("小类b1"), B);
        const QDate day(2024, 2, 1);
        t.addEntry(k.income, a1, yuan("10.00"), day);
        t.addEntry(k.income, a1, yuan("20.00"), day);
        t.addEntry(k.income, a2, yuan("5.00"), day);
        t.addEntry(k.income, b1, yuan("7.00"), day);
    }
    qint64 entriesOf(qint64 category) {
        return t.db().scalarInt(
            QStringLiteral("SELECT count(*) FROM %1 WHERE f_fenleiid = %2").arg(kind.entries).arg(category));
    }
    // Gives 0 or 1, which the tests use directly as a truth value.
    qint64 exists(qint64 id) {
        return t.db().scalarInt(QStringLiteral("SELECT count(*) FROM %1 WHERE id = %2").arg(kind.categories).arg(id));
    }
    qint64 budgetRows(qint64 id) {
        return t.db().scalarInt(QStringLiteral("SELECT count(*) FROM s_yushuan WHERE f_id = %1").arg(id));
    }
};

// Holds a context on the Tree's database and settings, so the Tree must be declared before the
// Screen and thus outlive it.
struct Screen {
    ui::AppContext ctx;
    TF_srfl* page = nullptr;
    ui::DataGrid* top = nullptr;
    ui::DataGrid* sub = nullptr;
    explicit Screen(Tree& tree) : ctx(tree.t.db(), tree.t.settings()) {
        page = new TF_srfl(ctx, tree.kind.income ? store::EntryKind::Income : store::EntryKind::Expense, nullptr);
        page->resize(805, 480);
        page->show();
        top = page->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        sub = page->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh2"));
    }
    // The page has no parent, so it is deleted here; the destructor body runs before ctx is
    // destroyed, so the page never outlives the context it was given.
    ~Screen() { delete page; }
    void press(ui::DataGrid* grid, int row, Action a) {
        auto* b = qobject_cast<QToolButton*>(page->rowButton(grid, row, a));
        // A failed check returns from press() alone; the calling test carries on, with the failure
        // already recorded.
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString name(ui::DataGrid* grid, int row) { return grid->model()->text(row, QStringLiteral("f_name")); }
};

void addKinds() {
    QTest::addColumn<bool>("income");
    QTest::newRow("income") << true;
    QTest::newRow("expense") << false;
}

// Pairs the category table with its entry table, so the same test body can run for both kinds.
Kind kindFor(bool income) {
    return income ? Kind{true, QStringLiteral("s_fl_s"), QStringLiteral("s_shouru")}
                  : Kind{false, QStringLiteral("s_fl_z"), QStringLiteral("s_zhichu")};
}

} // namespace

class TestCategoryPage : public QObject {
    Q_OBJECT
private slots:
    void listsAndButtons() {
        Tree tree(kindFor(false));
        Screen s(tree);
        QCOMPARE(s.top->rowCount(), 3);
        QCOMPARE(s.top->currentRow(), 0);
        QCOMPARE(s.sub->rowCount(), 2);                                                              // 大类A's
        QCOMPARE(s.top->model()->data(s.top->model()->index(2, 0)).toString(), QStringLiteral("3")); // running number
        for (Action a : {Action::Rename, Action::Delete})
            QVERIFY(s.page->rowButton(s.top, 2, a));
        // A top-level row has no Move button, while a sub-category row has all three.
        QVERIFY(!s.page->rowButton(s.top, 0, Action::Move));
        for (Action a : {Action::Rename, Action::Move, Action::Delete})
            QCOMPARE(s.page->rowButton(s.sub, 1, a)->accessibleName().isEmpty(), false);
        s.top->selectRow(2); // 大类C: no sub-categories
        QCOMPARE(s.sub->rowCount(), 0);
    }

    void deletes_data() { addKinds(); }
    void deletes() {
        QFETCH(bool, income);
        Tree tree(kindFor(income));
        Screen s(tree);
        MsgRecorder rec;

        // a top-level category with sub-categories: refused, no question
        s.press(s.top, 0, Action::Delete);
        // Comparing the whole list also proves that no confirmation was asked after the refusal.
        QCOMPARE(rec.shown, QStringList{QStringLiteral("请先删除该分类下的小类，再删除大类！")});
        QVERIFY(tree.exists(tree.A));

        // a sub-category goes with its entries only; Cancel first
        rec.clear();
        // One queued answer for each question the next press will ask; false stands for Cancel.
        rec.answers = {false};
        s.press(s.sub, 0, Action::Delete);
        QCOMPARE(rec.shown, QStringList{QStringLiteral("是否确定删除该小类？")});
        QCOMPARE(rec.captions.last(), QStringLiteral("栎栎软件删除提示"));
        QVERIFY(tree.exists(tree.a1));
        rec.answers = {true, true};
        s.press(s.sub, 0, Action::Delete);
        // With a1 gone, a2 has moved up to row 0, so the same press deletes the second
        // sub-category.
        s.press(s.sub, 0, Action::Delete); // a2, now first
        QCOMPARE(s.sub->rowCount(), 0);
        QVERIFY(!tree.exists(tree.a1) && !tree.exists(tree.a2));
        QCOMPARE(tree.entriesOf(tree.a1), 0);
        QCOMPARE(tree.entriesOf(tree.a2), 0);
        // b1 sits under another parent and keeps its one entry, so the delete was not too wide.
        QCOMPARE(tree.entriesOf(tree.b1), 1);

        // now the top-level category can go; an expense one takes its budget row, nothing else
        const qint64 budgetsBefore = tree.t.count(QStringLiteral("s_yushuan"));
        // An expense category starts with one budget row and an income category with none, so the
        // checks below expect a drop of 1 or of 0.
        QCOMPARE(tree.budgetRows(tree.A), income ? 0 : 1);
        rec.clear();
        rec.answers = {true};
        s.press(s.top, 0, Action::Delete);
        QCOMPARE(rec.shown, QStringList{QStringLiteral("是否确定删除该大类？")});
        QVERIFY(!tree.exists(tree.A));
        QCOMPARE(tree.budgetRows(tree.A), 0);
        QCOMPARE(tree.t.count(QStringLiteral("s_yushuan")), budgetsBefore - (income ? 0 : 1));
        QCOMPARE(tree.budgetRows(tree.B), income ? 0 : 1);
        QCOMPARE(s.top->rowCount(), 2);
        QCOMPARE(s.name(s.top, 0), QStringLiteral("大类B"));
        // 大类B is now the first row, and the lower grid has followed it to its single sub-category,
        // b1.
        QCOMPARE(s.sub->rowCount(), 1);
    }

    void moveKeepsEntriesAndTheSelection() {
        Tree tree(kindFor(true));
        Screen s(tree);
        MsgRecorder rec;
        s.top->selectRow(0);
        bool driven = false;
        // Queued before the press because the press does not return until the dialog is closed;
        // the timer fires inside the dialog's event loop.
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            QVERIFY(dlg);
            auto* parents = dlg->findChild<QComboBox*>(QStringLiteral("sComboBox1"));
            QCOMPARE(parents->currentText(), QStringLiteral("大类A"));
            parents->setCurrentIndex(parents->findText(QStringLiteral("大类B")));
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("sSpeedButton2")), Qt::LeftButton);
            // A dialog left open would keep press() waiting and hang the test.
            if (dlg->isVisible())
                dlg->close();
            // Set last: a failed check above returns from the lambda early and leaves this false,
            // which the test then notices.
            driven = true;
        });
        s.press(s.sub, 1, Action::Move); // a2
        QVERIFY(driven);
        QCOMPARE(s.top->currentRow(), 0); // the top-level selection stays
        QCOMPARE(s.sub->rowCount(), 1);   // a2 has left 大类A
        // In the category table f_id holds the parent's id, so the move shows up as A's id
        // replaced by B's.
        QCOMPARE(tree.t.db().scalarInt(QStringLiteral("SELECT f_id FROM s_fl_s WHERE id = %1").arg(tree.a2)), tree.B);
        QCOMPARE(tree.entriesOf(tree.a2), 1);
        s.top->selectRow(1);
        // b1 plus the moved a2.
        QCOMPARE(s.sub->rowCount(), 2);
    }

    void reloadRulesAfterDialogs() {
        Tree tree(kindFor(false));
        Screen s(tree);
        MsgRecorder rec;
        // Closes the dialog without changing anything, so what is checked afterwards comes from
        // the reload alone.
        const auto closeNextDialog = [] {
            QTimer::singleShot(0, [] {
                if (QWidget* dlg = QApplication::activeModalWidget())
                    dlg->close();
            });
        };
        s.top->selectRow(1);
        closeNextDialog();
        s.press(s.sub, 0, Action::Rename); // a sub-category's dialog: the top-level row stays
        QCOMPARE(s.top->currentRow(), 1);
        QCOMPARE(s.name(s.sub, 0), QStringLiteral("小类b1"));

        closeNextDialog();
        s.press(s.top, 1, Action::Rename); // a top-level dialog: back to the first row
        QCOMPARE(s.top->currentRow(), 0);
        // 大类A has two sub-categories and 大类B one, so 2 shows that the lower grid was reloaded
        // along with the selection.
        QCOMPARE(s.sub->rowCount(), 2);

        s.top->selectRow(2);
        closeNextDialog();
        // The button outside the grids follows the top-level rule too: from row 2 the selection
        // returns to row 0.
        QTest::mouseClick(s.page->findChild<QPushButton*>(QStringLiteral("sSpeedButton1")), Qt::LeftButton);
        QCOMPARE(s.top->currentRow(), 0);
    }
};

QTEST_MAIN(TestCategoryPage)
#include "test_categorypage.moc"
