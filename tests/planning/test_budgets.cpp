/*
 * Drives the budget page and its dialog as a user would, with clicks in real widgets, and compares
 * what is displayed, painted, spoken and stored. Each test builds a world of its own, creates the
 * page from that world's context and finds the child widgets by object name. The pinned day must
 * be set before a page is created, because the page takes its starting year and month from it. A
 * handler for a modal dialog is likewise registered before the click that opens the dialog, and
 * the checks on its results come after that click.
 */
#include "modal.h"
#include "msgrecorder.h"
#include "planfixture.h"

#include "planning/budgetdialog.h"
#include "planning/budgetpage.h"
#include "planning/budgetstore.h"
#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/datagrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using planning::TF_ysgl;
using planning::Tf_ysgl_dialog;
using store::Money;

namespace {

// Passed to lookAt and spokenCell. Columns 1 to 3 hold the amount spent, the budget and what is
// left, and the spoken text is built from the first two.
constexpr int Progress = 4; // the column "预算进度"

// Expense top-level categories, each with one sub-category that the entries use.
struct Budgets : PageWorld {
    // The budgets hang on these top-level ids while the entries are booked on the sub-categories
    // below, so a correct row proves that spending is summed up to the parent.
    qint64 food, rent, books, gifts, travel;
    qint64 foodSub, rentSub, booksSub, giftsSub, travelSub;

    Budgets() {
        // Creates one top-level category with its budget and hands back two ids: the parent as the
        // return value, the sub-category through the reference.
        auto top = [&](const char* name, const char* budget, qint64& sub) {
            const qint64 id = tdb.addCategory(false, QString::fromUtf8(name));
            sub = tdb.addCategory(false, QString::fromUtf8(name) + QStringLiteral("小类"), id);
            planning::setBudget(tdb.db(), id, yuan(budget));
            return id;
        };
        food = top("餐饮", "200", foodSub);
        rent = top("房租", "40", rentSub);
        books = top("书籍", "100", booksSub);
        gifts = top("礼金", "0", giftsSub);
        travel = top("旅游", "500", travelSub);
        // March 2026: food 50 on the first and the last day, rent 50, books 3, gifts 10; travel nothing
        tdb.addEntry(false, foodSub, yuan("30"), QDate(2026, 3, 1));
        // The last day of the month must be included: 30 + 20 gives the 50 expected for this
        // category.
        tdb.addEntry(false, foodSub, yuan("20"), QDate(2026, 3, 31));
        tdb.addEntry(false, rentSub, yuan("50"), QDate(2026, 3, 10));
        tdb.addEntry(false, booksSub, yuan("3"), QDate(2026, 3, 11));
        tdb.addEntry(false, giftsSub, yuan("10"), QDate(2026, 3, 12));
        // neighbouring months never count in March
        tdb.addEntry(false, foodSub, yuan("1000"), QDate(2026, 2, 28));
        // The amounts outside March are large on purpose: a range one day too wide would turn 50
        // into 1050.
        tdb.addEntry(false, foodSub, yuan("1000"), QDate(2026, 4, 1));
        // Same month, other year. It catches a query that compares the month alone, and it is the
        // single row that monthWithoutExpenseIsEmpty expects for March 2025.
        tdb.addEntry(false, travelSub, yuan("77"), QDate(2025, 3, 5));
        // income never counts
        const qint64 salary = tdb.addCategory(true, QStringLiteral("工资"));
        tdb.addEntry(true, tdb.addCategory(true, QStringLiteral("月薪"), salary), yuan("9999"), QDate(2026, 3, 2));
    }
};

// Finds a row by category name, so the tests do not depend on the sort order. The result is -1
// when the category is not listed, which monthAgainstBudgets also uses to prove an absence.
int rowOf(ui::DataGrid* grid, const QString& name) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->model()->text(r, QStringLiteral("dlname")) == name)
            return r;
    return -1;
}

} // namespace

class TestBudgets : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. A test that needs another day, as yearSelectorRange does,
    // sets it again before it creates its page.
    void init() { store::Clock::setToday(QDate(2026, 3, 20)); }
    void cleanup() { store::Clock::setToday(QDate()); }

    // The page lists the month's spending against the budgets and paints the bars.
    void monthAgainstBudgets() {
        Budgets w;
        TF_ysgl page(w.ctx, nullptr);
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("SpinEdit2"))->value(), 2026);
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->value(), 3);

        auto* grid = page.findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 4); // travel has a budget but no spending this month
        QCOMPARE(rowOf(grid, QStringLiteral("旅游")), -1);

        struct Case {
            const char* name;
            const char* spent;
            const char* budget;
            const char* left;
            const char* text;
        };
        const Case cases[] = {
            {"餐饮", "50.00", "200.00", "150.00", "25%"},
            {"房租", "50.00", "40.00", "-10.00", "125%"},
            {"书籍", "3.00", "100.00", "97.00", "03%"},
            {"礼金", "10.00", "0.00", "-10.00", "100%"},
        };
        QTableView* view = grid->view();
        for (const Case& c : cases) {
            const QString name = QString::fromUtf8(c.name);
            const int r = rowOf(grid, name);
            QVERIFY2(r >= 0, c.name);
            // Reads the text the view displays, formatted with two decimals, rather than the
            // amount behind it.
            auto shown = [&](int col) { return view->model()->index(r, col).data().toString(); };
            QCOMPARE(shown(1), QString::fromUtf8(c.spent));
            QCOMPARE(shown(2), QString::fromUtf8(c.budget));
            QCOMPARE(shown(3), QString::fromUtf8(c.left));
            const CellLook look = lookAt(grid, r, Progress);
            QCOMPARE(look.text, QString::fromUtf8(c.text));
            // a screen reader hears the figure drawn and the amounts behind it, not the row's id
            QCOMPARE(spokenCell(grid, r, Progress), QString::fromUtf8(c.text) + QStringLiteral("，月消费总额 ") +
                                                        shown(1) + QStringLiteral("，预算消费金额 ") + shown(2));
            // Red and green together fill the cell width less 5 pixels.
            const int inner = look.cellWidth - 5;
            // Only three rows have their pixels checked. For 书籍 the formula used for 餐饮 would drop
            // below zero in a cell narrower than 167 pixels, since 3 percent of 166 is 4 and 4 - 5
            // is -1.
            if (name == QStringLiteral("餐饮")) {
                // The share is taken from the full cell width with integer division, then loses
                // the 5 pixels. In a cell 120 wide, red is 30 - 5 = 25 and green 115 - 25 = 90.
                QCOMPARE(look.redPixels, look.cellWidth * 25 / 100 - 5);
                QCOMPARE(look.greenPixels, inner - look.redPixels);
            } else if (name == QStringLiteral("房租")) {
                QCOMPARE(look.redPixels, inner); // red across the whole bar, never beyond its cell
                QCOMPARE(look.greenPixels, 0);
            } else if (name == QStringLiteral("礼金")) {
                QCOMPARE(look.redPixels, 0); // a budget of 0: full green
                QCOMPARE(look.greenPixels, inner);
            }
        }
        // the bar stays in its cell: nothing red left of the column
        QCOMPARE(lookAt(grid, rowOf(grid, QStringLiteral("房租")), Progress - 1).redPixels, 0);
    }

    void monthWithoutExpenseIsEmpty() {
        Budgets w;
        TF_ysgl page(w.ctx, nullptr);
        page.resize(900, 400);
        page.show();
        auto* year = page.findChild<QSpinBox*>(QStringLiteral("SpinEdit2"));
        auto* month = page.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
        auto* grid = page.findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        // The year stays at 2026 from the pinned day, so this asks for May 2026, a month without
        // entries.
        month->setValue(5);
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("sSpeedButton6")), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 0);
        // the same month a year earlier holds only travel
        year->setValue(2025);
        month->setValue(3);
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("sSpeedButton6")), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->model()->text(0, QStringLiteral("dlname")), QStringLiteral("旅游"));
        // 77 of 500 is 15.4 percent, rounded down.
        QCOMPARE(lookAt(grid, 0, Progress).text, QStringLiteral("15%"));
    }

    void yearSelectorRange() {
        // Replaces the day set by init; it has to happen before the page below is constructed.
        store::Clock::setToday(QDate(2030, 6, 10));
        PageWorld w;
        TF_ysgl page(w.ctx, nullptr);
        page.show();
        auto* year = page.findChild<QSpinBox*>(QStringLiteral("SpinEdit2"));
        QCOMPARE(year->value(), 2030);
        QCOMPARE(page.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->value(), 6);
        QCOMPARE(year->minimum(), 2009);
        QVERIFY(year->maximum() >= 2030);
        // One step down and one up must end on 2030 again, so the current year can be reached by
        // stepping and is not merely an initial value.
        year->stepDown();
        QCOMPARE(year->value(), 2029);
        year->stepUp();
        QCOMPARE(year->value(), 2030);
    }

    // A double click opens the dialog with the row's values; the new budget shows at once.
    void doubleClickChangesBudget() {
        Budgets w;
        MsgRecorder rec;
        TF_ysgl page(w.ctx, nullptr);
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* grid = page.findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        const int r = rowOf(grid, QStringLiteral("餐饮"));
        QString nameShown;
        QString amountShown;
        // The handler acts while the dialog is open and copies the texts it finds into the two
        // locals, because the dialog's widgets are not available to the comparisons after it
        // closes.
        onNextModal([&](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("Tf_ysgl_dialog"));
            QCOMPARE(d->windowTitle(), QStringLiteral("预算金额制定"));
            nameShown = d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text();
            auto* amount = d->findChild<ui::AmountField*>(QStringLiteral("sCalcEdit1"));
            amountShown = amount->text();
            amount->setText(QStringLiteral("400"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("sSpeedButton4")), Qt::LeftButton);
        });
        QTableView* view = grid->view();
        // visualRect answers in viewport coordinates, so the clicks go to the viewport and not to
        // the view.
        const QRect cell = view->visualRect(grid->model()->index(r, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(nameShown, QStringLiteral("餐饮"));
        QCOMPARE(amountShown, QStringLiteral("200"));
        QCOMPARE(rec.shown, QStringList{QStringLiteral("保存成功！")});
        // Compares the raw stored number with Money's own units, so no formatting or rounding can
        // hide a difference.
        QCOMPARE(w.tdb.db().scalarInt(QStringLiteral("SELECT y_money FROM s_yushuan WHERE f_id = %1").arg(w.food)),
                 yuan("400").units());
        // The row is looked up again, since its earlier number need not hold once the list has
        // been refreshed.
        const int after = rowOf(grid, QStringLiteral("餐饮"));
        // 400 budget less 50 spent.
        QCOMPARE(grid->model()->money(after, QStringLiteral("yu")), yuan("350"));
        QCOMPARE(lookAt(grid, after, Progress).text, QStringLiteral("13%")); // 12.5 rounds up
    }

    void dialogChecksAndCloses() {
        Budgets w;
        MsgRecorder rec;
        // Queries the database again on each call, so it reports the current state and not a
        // remembered one.
        auto stored = [&] {
            return w.tdb.db().scalarInt(QStringLiteral("SELECT y_money FROM s_yushuan WHERE f_id = %1").arg(w.books));
        };
        {
            Tf_ysgl_dialog d(nullptr, w.tdb.db());
            d.setEditingBudget(w.books, QStringLiteral("书籍"), yuan("100"));
            // isHidden is used because the dialog has not been shown yet: isVisible would be false
            // for every child at this point.
            QVERIFY(d.findChild<QPushButton*>(QStringLiteral("sSpeedButton2"))->isHidden());
            d.show();
            auto* amount = d.findChild<ui::AmountField*>(QStringLiteral("sCalcEdit1"));
            QCOMPARE(amount->maxLength(), 12);
            // Nothing at all and a lone decimal point both hold no amount. Each must give the
            // message, keep the dialog open and leave the old budget of 100 in place.
            for (const QString& empty : {QString(), QStringLiteral(".")}) {
                rec.clear();
                amount->setText(empty);
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("sSpeedButton4")), Qt::LeftButton);
                QCOMPARE(rec.shown, QStringList{QStringLiteral("请输入预算金额！")});
                QVERIFY(d.isVisible());
                // focusWidget reports the dialog's own focus child even when its window is not the
                // active one.
                QCOMPARE(d.focusWidget(), amount);
                QCOMPARE(stored(), yuan("100").units());
            }
            // A valid amount is typed before closing, so an unchanged budget shows that closing
            // discards it.
            amount->setText(QStringLiteral("12.34"));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("sSpeedButton5")), Qt::LeftButton); // 关闭
            QVERIFY(!d.isVisible());
            QCOMPARE(stored(), yuan("100").units());
        }
        // an amount with cents is stored exactly
        Tf_ysgl_dialog d(nullptr, w.tdb.db());
        d.setEditingBudget(w.books, QStringLiteral("书籍"), yuan("100"));
        d.show();
        // 0.07 has no exact binary fraction, which makes it a good probe for a detour through
        // floating point.
        d.findChild<ui::AmountField*>(QStringLiteral("sCalcEdit1"))->setText(QStringLiteral("0.07"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("sSpeedButton4")), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(stored(), yuan("0.07").units());
    }

    void settingTheBudgetOfAMissingCategoryIsRefused() {
        TestDb t;
        QVERIFY_THROWS_EXCEPTION(store::DbError, planning::setBudget(t.db(), 42, yuan("10")));
    }
};

// Supplies main with the application object the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestBudgets)
#include "test_budgets.moc"
