/*
 * Checks plans from the store functions through the search page and its dialog to the painted bar.
 * Income plans live in s_jihua_s and expense plans in s_jihua_z, and the EntryKind given to a
 * store call, page or dialog selects between them. The fixture brings entries but no plans, so
 * each test adds the plans it needs, and plans added after a page exists appear only after a
 * search. The day is pinned to 30 June 2026, which also becomes the end of the page's default
 * search range.
 */
#include "modal.h"
#include "msgrecorder.h"
#include "planfixture.h"

#include "planning/plandialog.h"
#include "planning/planpage.h"
#include "planning/planstore.h"
#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/datagrid.h"
#include "ui/datefield.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using planning::Plan;
using planning::TF_jh_shou;
using planning::Tf_jh_shou_dialog;
using store::EntryKind;
using store::Money;

namespace {

// Columns 3, 4 and 5 hold the planned, achieved and remaining amounts that the tests read next to
// it.
constexpr int Progress = 7; // the column "进度"

// Lets the case tables name a database table instead of a kind. Any text other than the income
// table's name yields Expense, so a misspelled name does not fail here.
EntryKind kindOfTable(const char* planTable) {
    return QLatin1String(planTable) == QLatin1String(store::IncomeInfo.plans) ? EntryKind::Income : EntryKind::Expense;
}

// Builds a plan in memory only. Its id is left alone; insertPlan returns the id once the plan is
// stored, and a test that wants to edit the plan must copy it in.
Plan plan(const char* name, QDate start, QDate end, const char* amount, const char* note = "") {
    Plan p;
    p.name = QString::fromUtf8(name);
    p.note = QString::fromUtf8(note);
    p.start = start;
    p.end = end;
    p.amount = yuan(amount);
    return p;
}

// Income and expense entries on both sides of a first quarter.
struct Plans : PageWorld {
    // Inside the first quarter the income is 250 + 7 = 257, and January's expenses are 800 + 400.5
    // = 1200.5. The expected figures below all rest on these two sums.
    Plans() {
        const qint64 salary = tdb.addCategory(true, QStringLiteral("工资"));
        const qint64 pay = tdb.addCategory(true, QStringLiteral("月薪"), salary);
        const qint64 food = tdb.addCategory(false, QStringLiteral("餐饮"));
        const qint64 meals = tdb.addCategory(false, QStringLiteral("三餐"), food);
        tdb.addEntry(true, pay, yuan("250"), QDate(2026, 2, 15));
        tdb.addEntry(true, pay, yuan("7"), QDate(2026, 3, 31));  // the end day counts
        tdb.addEntry(true, pay, yuan("900"), QDate(2026, 4, 1)); // the day after does not
        // The day before the quarter begins. Together with 1 April it puts a 900 directly outside
        // each end, so an error of one day on either side shows up at once.
        tdb.addEntry(true, pay, yuan("900"), QDate(2025, 12, 31));
        tdb.addEntry(false, meals, yuan("800"), QDate(2026, 1, 10));
        tdb.addEntry(false, meals, yuan("400.5"), QDate(2026, 1, 20));
    }
    // Finds a plan's row by name, or -1 if it is not listed, so that the tests do not depend on
    // row order.
    int rowOf(ui::DataGrid* grid, const QString& name) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->model()->text(r, QStringLiteral("j_name")) == name)
                return r;
        return -1;
    }
};

// findChild gives null when no child has both this name and this class. qFatal then ends the
// program and names the widget, so callers can use the result without a check.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

} // namespace

class TestPlans : public QObject {
    Q_OBJECT
private slots:
    // Pinned before each test. The day lies after the quarter and after May, so the plans for
    // those periods are already over.
    void init() { store::Clock::setToday(QDate(2026, 6, 30)); }
    void cleanup() { store::Clock::setToday(QDate()); }

    // Achieved and remaining amounts and the bar, through the real page.
    void achievedRemainingAndBar() {
        Plans w;
        planning::insertPlan(w.tdb.db(), EntryKind::Income,
                             plan("一季度收入", QDate(2026, 1, 1), QDate(2026, 3, 31), "1000"));
        planning::insertPlan(w.tdb.db(), EntryKind::Income,
                             plan("五月收入", QDate(2026, 5, 1), QDate(2026, 5, 31), "300"));
        planning::insertPlan(w.tdb.db(), EntryKind::Expense,
                             plan("一月开支", QDate(2026, 1, 1), QDate(2026, 1, 31), "1000"));
        // redPercent is kept apart from the text because they part ways above 100: the figure goes
        // on to 120% while the bar stops at full.
        struct Case {
            const char* table;
            const char* name;
            const char* achieved;
            const char* remaining;
            const char* text;
            int redPercent;
        };
        const Case cases[] = {
            {"s_jihua_s", "一季度收入", "257.00", "743.00", "26%", 26}, // 250 + 7 on the end day
            {"s_jihua_s", "五月收入", "0.00", "300.00", "00%", 0},
            {"s_jihua_z", "一月开支", "1200.50", "-200.50", "120%", 100},
        };
        // A new page for each case, since the kind is fixed when the page is constructed. All
        // three plans are already stored by then.
        for (const Case& c : cases) {
            TF_jh_shou page(w.ctx, kindOfTable(c.table), nullptr);
            page.resize(1000, 400);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            auto* grid = child<ui::DataGrid>(&page, "DBGridEh1");
            // Two income plans against one expense plan: the count alone would reveal a page that
            // mixes the kinds.
            QCOMPARE(grid->rowCount(), QString::fromLatin1(c.table) == QStringLiteral("s_jihua_s") ? 2 : 1);
            const int r = w.rowOf(grid, QString::fromUtf8(c.name));
            QVERIFY2(r >= 0, c.name);
            auto shown = [&](int col) { return grid->view()->model()->index(r, col).data().toString(); };
            QCOMPARE(shown(4), QString::fromUtf8(c.achieved));
            QCOMPARE(shown(5), QString::fromUtf8(c.remaining));
            const CellLook look = lookAt(grid, r, Progress);
            QCOMPARE(look.text, QString::fromUtf8(c.text));
            QCOMPARE(spokenCell(grid, r, Progress), QString::fromUtf8(c.text) + QStringLiteral("，完成金额 ") +
                                                        shown(4) + QStringLiteral("，计划金额 ") + shown(3));
            const int inner = look.cellWidth - 5;
            // In a cell 200 wide inner is 195. 25.7 percent is rounded to 26 first, giving 52 - 5
            // = 47 red pixels; 0 percent gives -5, raised to 0; 100 percent gives 195, just the
            // whole bar.
            QCOMPARE(look.redPixels, std::clamp(look.cellWidth * c.redPercent / 100 - 5, 0, inner));
            QCOMPARE(look.greenPixels, inner - look.redPixels);
        }
    }

    // Asks the store directly, without a page. The plan ends on 30 March, one day before the
    // income of 7, so 250 is achieved and not 257.
    void quarterAchieved() {
        Plans w;
        planning::insertPlan(w.tdb.db(), EntryKind::Income,
                             plan("二月", QDate(2026, 1, 1), QDate(2026, 3, 30), "1000"));
        // The two dates limit the plan's start day, not the entries. The empty last argument is
        // the keyword and filters nothing.
        auto st = planning::planList(w.tdb.db(), EntryKind::Income, QDate(2026, 1, 1), QDate(2026, 6, 30), {});
        // The statement has to be stepped to its first row before a column can be read.
        QVERIFY(st.next());
        QCOMPARE(st.money("x_wcjine"), yuan("250")); // the 7 of 31 March is after this plan's end
        QCOMPARE(st.money("x_yujine"), yuan("750"));
        // roundedPercent returns an optional that is empty for a whole of zero. It may be
        // dereferenced here because the plan amount is 1000.
        QCOMPARE(ui::percentText(*ui::roundedPercent(st.money("x_wcjine"), st.money("j_jine"))), QStringLiteral("25%"));
    }

    // Only the start day is searched; the keyword is literal text in name + note.
    void searchByStartAndKeyword() {
        Plans w;
        auto& db = w.tdb.db();
        // Runs through the whole search range but starts before it, so it must never be listed.
        planning::insertPlan(db, EntryKind::Income, plan("去年开始", QDate(2025, 12, 1), QDate(2026, 12, 31), "1"));
        // Starts one day after the range ends.
        planning::insertPlan(db, EntryKind::Income, plan("明天开始", QDate(2026, 7, 1), QDate(2026, 7, 31), "1"));
        planning::insertPlan(db, EntryKind::Income,
                             plan("达成50%", QDate(2026, 2, 1), QDate(2026, 2, 28), "1", "年终"));
        planning::insertPlan(db, EntryKind::Income,
                             plan("达成5a", QDate(2026, 3, 1), QDate(2026, 3, 31), "1", "Bonus"));
        planning::insertPlan(db, EntryKind::Income, plan("一月", QDate(2026, 1, 1), QDate(2026, 1, 31), "1", "x_y"));
        // Written with SQL because plan() supplies a text for the note even when none is given,
        // and this row needs a real NULL. Text joined with NULL is NULL in SQL, so no keyword can
        // match it.
        db.execScript(QStringLiteral("INSERT INTO s_jihua_s (j_name, j_sdate, j_edate, j_jine, j_other) "
                                     "VALUES ('无备注', '2026-04-01', '2026-04-30', 10000, NULL)"));
        struct Case {
            const char* keyword;
            QStringList names;
        };
        // Percent sign and underscore are wildcards in LIKE. Unescaped, each of them would match
        // every plan that has a note instead of one. The lone apostrophe would break a query that
        // pasted the keyword into its text.
        const Case cases[] = {
            {"", {"无备注", "达成5a", "达成50%", "一月"}}, // newest start first
            {"%", {"达成50%"}},
            {"_", {"一月"}},
            {"成5", {"达成5a", "达成50%"}},
            {"5a", {"达成5a"}},
            {"bonus", {"达成5a"}},
            {"成50%年", {"达成50%"}}, // name and note joined without a separator
            {"无备注", {}},           // a plan without a note never matches a keyword
            {"'", {}},
        };
        for (const Case& c : cases) {
            auto st = planning::planList(db, EntryKind::Income, QDate(2026, 1, 1), QDate(2026, 6, 30),
                                         QString::fromUtf8(c.keyword));
            QStringList names;
            while (st.next())
                names << st.text("j_name");
            // Compares the lists as a whole, so a wrong order fails as well as a missing name.
            QCOMPARE(names, c.names);
        }
    }

    // The page searches from 1 January to today and lists what the bar shows.
    void pageDefaultsAndSearch() {
        Plans w;
        MsgRecorder rec;
        // Ends in January 2026 but starts in 2025: the default range must leave it out, and only
        // the wider range below brings it in.
        planning::insertPlan(w.tdb.db(), EntryKind::Income, plan("去年", QDate(2025, 12, 1), QDate(2026, 1, 31), "1"));
        planning::insertPlan(w.tdb.db(), EntryKind::Income, plan("今年", QDate(2026, 1, 1), QDate(2026, 1, 31), "1"));
        TF_jh_shou page(w.ctx, EntryKind::Income, nullptr);
        page.resize(1000, 400);
        page.show();
        QCOMPARE(child<ui::DateField>(&page, "sDateEdit1")->day(), QDate(2026, 1, 1));
        QCOMPARE(child<ui::DateField>(&page, "sDateEdit2")->day(), QDate(2026, 6, 30));
        auto* grid = child<ui::DataGrid>(&page, "DBGridEh1");
        QCOMPARE(grid->rowCount(), 1);
        child<ui::DateField>(&page, "sDateEdit1")->setDay(QDate(2025, 1, 1));
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton6"), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 2);
        // The keyword narrows the wider range again: of the two plans listed, only 去年 contains
        // this character.
        child<QLineEdit>(&page, "sEdit1")->setText(QStringLiteral("去"));
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton6"), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(rec.shown.isEmpty());
    }

    // "增加" on each kind writes to that kind's table only.
    void eachKindWritesItsOwnTable() {
        for (const char* table : {"s_jihua_s", "s_jihua_z"}) {
            Plans w;
            MsgRecorder rec;
            TF_jh_shou page(w.ctx, kindOfTable(table), nullptr);
            page.resize(1000, 400);
            page.show();
            // Registered before the click that opens the dialog. It first checks what a new plan
            // starts with, today's date and an amount of 0, then fills in the fields and saves.
            onNextModal([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("收入计划管理"));
                QCOMPARE(child<ui::DateField>(d, "sDate1")->day(), QDate(2026, 6, 30));
                QCOMPARE(child<ui::AmountField>(d, "sCalcEdit1")->text(), QStringLiteral("0"));
                child<QLineEdit>(d, "sEdit1")->setText(QStringLiteral("上半年"));
                child<ui::AmountField>(d, "sCalcEdit1")->setText(QStringLiteral("600"));
                QTest::mouseClick(child<QPushButton>(d, "sSpeedButton4"), Qt::LeftButton);
            });
            // Object names repeat between page and dialog. Here sSpeedButton2 adds a plan, while
            // in the dialog the same name saves and stays open and sSpeedButton4 saves and closes.
            QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton2"), Qt::LeftButton);
            QCOMPARE(rec.shown, QStringList{QStringLiteral("保存成功")});
            const QString other = QString::fromLatin1(table) == QStringLiteral("s_jihua_s")
                                      ? QStringLiteral("s_jihua_z")
                                      : QStringLiteral("s_jihua_s");
            QCOMPARE(w.tdb.count(QString::fromLatin1(table)), 1);
            QCOMPARE(w.tdb.count(other), 0);
            auto* grid = child<ui::DataGrid>(&page, "DBGridEh1");
            // The plan's start was left at 30 June, the last day of the default range, so it is
            // listed without a change to the search bar.
            QCOMPARE(grid->rowCount(), 1); // listed as soon as the dialog closes
            QCOMPARE(grid->model()->money(0, QStringLiteral("j_jine")), yuan("600"));
        }
    }

    // The three checks: message, focus, nothing saved, the dialog stays open; both save buttons.
    void dialogChecks() {
        // No entries are needed, since a refused save never gets as far as an achieved amount.
        PageWorld w;
        MsgRecorder rec;
        struct Case {
            const char* name;
            const char* amount;
            const char* message;
            const char* focus;
        };
        // Each row breaks one rule only, so the message shows which check answered. An amount that
        // is absent and an amount of zero get different messages.
        const Case cases[] = {
            {"", "5", "请输入计划名称！", "sEdit1"},
            {"计划", "", "请输入金额！", "sCalcEdit1"},
            {"计划", ".", "请输入金额！", "sCalcEdit1"},
            {"计划", "0", "计划金额不能是0！", "sCalcEdit1"},
            {"计划", "0.00", "计划金额不能是0！", "sCalcEdit1"},
        };
        for (const char* button : {"sSpeedButton2", "sSpeedButton4"}) {
            for (const Case& c : cases) {
                // Identifies the failing combination in the test output, for example
                // "sSpeedButton2 计划/0.00".
                const QByteArray label = QByteArray(button) + " " + c.name + "/" + c.amount;
                rec.clear();
                // A new dialog for each case, so neither text nor focus carries over from the one
                // before.
                Tf_jh_shou_dialog d(nullptr, w.tdb.db(), EntryKind::Expense);
                d.show();
                child<QLineEdit>(&d, "sEdit1")->setText(QString::fromUtf8(c.name));
                child<ui::AmountField>(&d, "sCalcEdit1")->setText(QString::fromUtf8(c.amount));
                QTest::mouseClick(child<QPushButton>(&d, button), Qt::LeftButton);
                QVERIFY2(rec.shown == QStringList{QString::fromUtf8(c.message)}, label.constData());
                QVERIFY2(d.focusWidget()->objectName() == QLatin1String(c.focus), label.constData());
                QVERIFY2(d.isVisible(), label.constData());
                // A refused save must not clear what the user has typed.
                QVERIFY2(child<QLineEdit>(&d, "sEdit1")->text() == QString::fromUtf8(c.name), label.constData());
            }
        }
        // Ten refused saves, five cases for each of two buttons, and still no row.
        QCOMPARE(w.tdb.count(QStringLiteral("s_jihua_z")), 0);
    }

    // Edit mode updates the plan handed over, then the dialog adds new plans; dates stay.
    void editThenContinue() {
        Plans w;
        MsgRecorder rec;
        auto& db = w.tdb.db();
        Plan p = plan("旧名", QDate(2026, 1, 1), QDate(2026, 1, 31), "100", "旧备注");
        // The dialog updates by id, so the id of the new row has to be in p before the plan is
        // handed over.
        p.id = planning::insertPlan(db, EntryKind::Expense, p);
        Tf_jh_shou_dialog d(nullptr, db, EntryKind::Expense);
        d.setEditingPlan(p);
        d.show();
        QCOMPARE(d.editingPlanId(), p.id);
        QCOMPARE(child<QLineEdit>(&d, "sEdit2")->text(), QStringLiteral("旧备注"));
        QCOMPARE(child<ui::AmountField>(&d, "sCalcEdit1")->text(), QStringLiteral("100"));
        // An apostrophe, both LIKE wildcards and an emoji, which QString holds as two code units.
        // The name must come back from the database unchanged.
        child<QLineEdit>(&d, "sEdit1")->setText(QStringLiteral("新名 '%_😀"));
        child<ui::DateField>(&d, "sDate2")->setDay(QDate(2026, 2, 28));
        child<ui::AmountField>(&d, "sCalcEdit1")->setText(QStringLiteral("123.45"));
        // This button saves and keeps the dialog open, which is what lets the test go on to a
        // second plan in it.
        QTest::mouseClick(child<QPushButton>(&d, "sSpeedButton2"), Qt::LeftButton);
        QCOMPARE(rec.shown, QStringList{QStringLiteral("保存成功")});
        QVERIFY(d.isVisible());
        // An id of 0 means that no plan is being edited, so the next save inserts instead of
        // updating.
        QCOMPARE(d.editingPlanId(), 0);
        QCOMPARE(child<QLineEdit>(&d, "sEdit1")->text(), QString());
        QCOMPARE(child<QLineEdit>(&d, "sEdit2")->text(), QString());
        QCOMPARE(child<ui::AmountField>(&d, "sCalcEdit1")->text(), QStringLiteral("0"));
        // Unlike name, note and amount, the dates survive the save, including the end date changed
        // just before.
        QCOMPARE(child<ui::DateField>(&d, "sDate1")->day(), QDate(2026, 1, 1));
        QCOMPARE(child<ui::DateField>(&d, "sDate2")->day(), QDate(2026, 2, 28));

        auto st = db.prepare(
            QStringLiteral("SELECT j_name, j_sdate, j_edate, j_jine, j_other FROM s_jihua_z WHERE id = :id"));
        st.bind(":id", p.id);
        QVERIFY(st.next());
        QCOMPARE(st.text(0), QStringLiteral("新名 '%_😀"));
        QCOMPARE(st.text(1), QStringLiteral("2026-01-01"));
        QCOMPARE(st.text(2), QStringLiteral("2026-02-28"));
        QCOMPARE(st.money(3), yuan("123.45"));
        // The note field was never touched, so the save has to write back the text that
        // setEditingPlan loaded.
        QCOMPARE(st.text(4), QStringLiteral("旧备注"));

        // the next save adds a plan and leaves the edited one alone
        child<QLineEdit>(&d, "sEdit1")->setText(QStringLiteral("另一个"));
        child<ui::AmountField>(&d, "sCalcEdit1")->setText(QStringLiteral("9"));
        QTest::mouseClick(child<QPushButton>(&d, "sSpeedButton4"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(w.tdb.count(QStringLiteral("s_jihua_z")), 2);
        // The apostrophe is doubled as an SQL literal requires. One hit among two rows shows that
        // the second save did not overwrite the first plan.
        QCOMPARE(db.scalarInt(QStringLiteral("SELECT count(*) FROM s_jihua_z WHERE j_name = '新名 ''%_😀'")), 1);
    }

    // "修改" hands the current plan to the dialog; "删除" asks first; both do nothing on an empty list.
    void pageEditAndDelete() {
        Plans w;
        MsgRecorder rec;
        TF_jh_shou page(w.ctx, EntryKind::Expense, nullptr);
        page.resize(1000, 400);
        page.show();
        // No handler for a dialog is registered and no answer is prepared, so neither click may
        // open anything.
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton4"), Qt::LeftButton); // nothing to edit
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton5"), Qt::LeftButton); // nothing to delete
        QVERIFY(rec.shown.isEmpty());

        planning::insertPlan(w.tdb.db(), EntryKind::Expense,
                             plan("一月开支", QDate(2026, 1, 1), QDate(2026, 1, 31), "1000", "备注"));
        // The plan was stored behind the page's back; searching again makes the page list it.
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton6"), Qt::LeftButton);
        QString nameShown;
        onNextModal([&](QDialog* d) {
            nameShown = child<QLineEdit>(d, "sEdit1")->text();
            child<ui::AmountField>(d, "sCalcEdit1")->setText(QStringLiteral("2401"));
            QTest::mouseClick(child<QPushButton>(d, "sSpeedButton4"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton4"), Qt::LeftButton);
        QCOMPARE(nameShown, QStringLiteral("一月开支"));
        auto* grid = child<ui::DataGrid>(&page, "DBGridEh1");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(lookAt(grid, 0, Progress).text, QStringLiteral("50%")); // 1200.50 of 2401
        // Still one row: the edit updated the plan and did not add a second one.
        QCOMPARE(w.tdb.count(QStringLiteral("s_jihua_z")), 1);

        rec.clear();
        // Prepares the reply to the next question: false declines the deletion, true further down
        // confirms it. The recorder was cleared first, so it holds this question alone.
        rec.answers = {false};
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton5"), Qt::LeftButton);
        QCOMPARE(rec.shown, QStringList{QStringLiteral("是否确定删除？删除后数据将无法恢复！")});
        QCOMPARE(rec.captions, QStringList{QStringLiteral("栎栎理财软件删除提醒")});
        QCOMPARE(w.tdb.count(QStringLiteral("s_jihua_z")), 1);
        rec.answers = {true};
        QTest::mouseClick(child<QPushButton>(&page, "sSpeedButton5"), Qt::LeftButton);
        QCOMPARE(w.tdb.count(QStringLiteral("s_jihua_z")), 0);
        QCOMPARE(grid->rowCount(), 0);
    }

    // A plan amount of 0 stored by other means leaves its cell empty instead of failing.
    void zeroAmountPaintsNothing() {
        Plans w;
        MsgRecorder rec;
        // Goes around the dialog, which refuses an amount of 0. One row has a zero and the other
        // NULL; neither can serve as the whole of a percentage, and both must behave alike.
        w.tdb.db().execScript(QStringLiteral("INSERT INTO s_jihua_s (j_name, j_sdate, j_edate, j_jine) "
                                             "VALUES ('零', '2026-01-01', '2026-12-31', 0), "
                                             "('空', '2026-01-02', '2026-12-31', NULL)"));
        TF_jh_shou page(w.ctx, EntryKind::Income, nullptr);
        page.resize(1000, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* grid = child<ui::DataGrid>(&page, "DBGridEh1");
        QCOMPARE(grid->rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            const CellLook look = lookAt(grid, r, Progress);
            QCOMPARE(look.text, QString());
            QCOMPARE(look.redPixels + look.greenPixels, 0);
            // nothing drawn, and nothing that reads as a figure or as the row's id
            const QString spoken = spokenCell(grid, r, Progress);
            // The cell must still say something, but without a percent sign and not the raw value
            // of the column.
            QVERIFY2(!spoken.isEmpty() && !spoken.contains(QLatin1Char('%')) &&
                         spoken != grid->view()->model()->index(r, Progress).data().toString(),
                     qPrintable(spoken));
        }
        QVERIFY(rec.shown.isEmpty());
    }

    // A save whose plan is gone (deleted elsewhere meanwhile) writes nothing and must say so.
    void updatingAMissingPlanIsRefused() {
        // Name and dates are filled in, so the unknown id is the one thing left for the update to
        // fail on.
        TestDb t;
        planning::Plan p;
        p.id = 42;
        p.name = QStringLiteral("不存在");
        p.start = p.end = QDate(2024, 1, 1);
        QVERIFY_THROWS_EXCEPTION(store::DbError, planning::updatePlan(t.db(), EntryKind::Income, p));
    }
};

// Supplies main with an application object, without which no widget could be created.
QTEST_MAIN(TestPlans)
#include "test_plans.moc"
