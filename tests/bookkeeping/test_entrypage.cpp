/*
 * Drives the expense and income entry pages through their own widgets over a test database, then
 * checks the list, the footer total and the day chart. A test fills a fixture with rows, opens a
 * page, clicks its buttons and reads the results back from the grid, with widgets looked up by
 * object name. Message boxes are recorded and answered from a queue, so an answer has to be queued
 * before the click that asks. Entry dialogs block the click that opens them, so the code that
 * works inside one is queued on a zero timer beforehand.
 */
#include "msgrecorder.h"
#include "screen.h"
#include "testdb.h"

#include "bookkeeping/daychart.h"
#include "bookkeeping/entrydialog.h"
#include "bookkeeping/entrypage.h"
#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/appcontext.h"
#include "ui/datefield.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

using namespace bookkeeping;
using namespace screen;
using store::EntryKind;

namespace {

// A fixed day keeps the date sums stable: 30 days back is 2026-02-13 and 31 days back is
// 2026-02-12.
const QDate Today(2026, 3, 15);

// Member order matters. The database comes first because the context and the ids below are built
// from it, and the page comes last because it uses the context.
struct Fixture {
    TestDb t;
    ui::AppContext ctx{t.db(), t.settings()};
    MsgRecorder msgs;
    qint64 dad = t.addMember(QStringLiteral("爸爸"));
    qint64 cash = t.addAccount(QStringLiteral("现金"));
    qint64 bank = t.addAccount(QStringLiteral("Bank 卡"));
    qint64 food = t.addCategory(false, QStringLiteral("餐饮"));
    qint64 lunch = t.addCategory(false, QStringLiteral("午餐"), food);
    qint64 work = t.addCategory(true, QStringLiteral("工资收入"));
    qint64 salary = t.addCategory(true, QStringLiteral("工资"), work);
    std::unique_ptr<EntryPage> page;

    // Runs after the member initialisers but before any page is opened, so the page already sees
    // the fixed day.
    Fixture() { store::Clock::setToday(Today); }
    // The page goes first, while the fixed day and the database still exist. The clock is shared
    // by the whole process, so the day is cleared to keep it from reaching the next test.
    ~Fixture() {
        page.reset();
        store::Clock::setToday(QDate());
    }

    // Writes an expense in the lunch category, paid by dad. An account of 0 stands for cash.
    // Returns the id of the new row, which the dialog test compares with the entry being edited.
    qint64 add(const char* amount, const QDate& day, const QString& note = {}, qint64 account = 0) {
        return t.addEntry(false, lunch, yuan(amount), day, dad, account ? account : cash, note);
    }

    EntryPage* open(EntryKind kind = EntryKind::Expense) {
        if (kind == EntryKind::Expense)
            page = std::make_unique<TF_zhichu>(ctx, nullptr);
        else
            page = std::make_unique<TF_shouru>(ctx, nullptr);
        // The layout test depends on this size: panels ending at x = 810 and y = 555 leave 5
        // pixels at the right and the bottom.
        page->resize(815, 560);
        page->show();
        return page.get();
    }
    // The entry dialog has a grid with the same object name, so the lookup is limited to direct
    // children and cannot return one nested deeper.
    ui::DataGrid* grid() {
        return page->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"), Qt::FindDirectChildrenOnly);
    }
    // Setting the fields is followed by a click on the search button, which applies them. Leaving
    // out the keyword also clears one left by an earlier search.
    void search(const QDate& from, const QDate& to, const QString& keyword = {}) {
        child<ui::DateField>(page.get(), "sDateEdit1")->setDay(from);
        child<ui::DateField>(page.get(), "sDateEdit2")->setDay(to);
        child<QLineEdit>(page.get(), "sEdit1")->setText(keyword);
        click(page.get(), "sSpeedButton6");
    }
    QStringList notes() { return fieldTexts(grid(), QStringLiteral("s_other")); }
    // Column 3 is the amount column, as the title check in layoutAndColumns pins down.
    QString total() { return grid()->footerText(3); }
    QList<DayTotal> chart() { return child<DayChart>(page.get(), "sPanel1")->totals(); }
};

} // namespace

// Each test slot builds its own Fixture, so no rows or settings pass between tests. A failed
// QCOMPARE returns from the slot, and the Fixture destructor still cleans up. A slot named with
// _data supplies the rows for the slot of the same name.
class TestEntryPage : public QObject {
    Q_OBJECT
private slots:
    void layoutAndColumns_data() {
        QTest::addColumn<EntryKind>("kind");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("chartTitle");
        QTest::newRow("expense") << EntryKind::Expense << QStringLiteral("付款人")
                                 << QStringLiteral("最近30天支出变动情况");
        QTest::newRow("income") << EntryKind::Income << QStringLiteral("收款人")
                                << QStringLiteral("最近30天收入变动情况");
    }
    void layoutAndColumns() {
        QFETCH(EntryKind, kind);
        QFETCH(QString, member);
        QFETCH(QString, chartTitle);
        Fixture f;
        f.open(kind);
        // The three areas share x = 80 and width 730 and are stacked with gaps of 5: 5 to 45, 50
        // to 300, 305 to 555.
        QCOMPARE(child<QWidget>(f.page.get(), "sPanel4")->geometry(), QRect(80, 5, 730, 40));
        QCOMPARE(f.grid()->geometry(), QRect(80, 50, 730, 250));
        QCOMPARE(child<QWidget>(f.page.get(), "sPanel1")->geometry(), QRect(80, 305, 730, 250));
        QStringList titles;
        for (int c = 0; c < f.grid()->model()->columnCount(); ++c)
            titles << f.grid()->model()->headerData(c, Qt::Horizontal).toString();
        // The order matters beyond the titles, since other tests read the running number from
        // column 0 and the amount from column 3. The member title is the one that differs between
        // the two pages.
        QCOMPARE(titles, (QStringList{QStringLiteral("编号"), QStringLiteral("日期"), QStringLiteral("分类"),
                                      QStringLiteral("金额"), member, QStringLiteral("账户"), QStringLiteral("备注")}));
        QCOMPARE(child<QLabel>(f.page.get(), "chartTitle")->text(), chartTitle);
        QCOMPARE(f.grid()->footerText(1), QStringLiteral("合计:"));
        // The tester runs its checks when constructed and reports a broken model rule as a test
        // failure. The model has no rows here.
        QAbstractItemModelTester tester(f.grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // The amounts are powers of two, so a total tells exactly which rows went into it: 1 means
    // today alone, while 3 would mean yesterday was counted too.
    void opensOnTodayWithA31DayChart() {
        Fixture f;
        f.add("1", Today, QStringLiteral("今天"));
        f.add("2", Today.addDays(-1), QStringLiteral("昨天"));
        f.add("4", Today.addDays(-30), QStringLiteral("30天前"));
        f.add("8", Today.addDays(-31), QStringLiteral("31天前"));
        f.add("16", Today.addDays(1), QStringLiteral("明天"));
        f.open();
        QCOMPARE(child<ui::DateField>(f.page.get(), "sDateEdit1")->day(), Today);
        QCOMPARE(child<ui::DateField>(f.page.get(), "sDateEdit2")->day(), Today);
        QCOMPARE(f.notes(), QStringList{QStringLiteral("今天")});
        QCOMPARE(f.total(), QStringLiteral("￥1.00"));
        const auto chart = f.chart();
        // Days without entries get no item, so the 31-day window yields three: 30 days ago,
        // yesterday and today. The rows for 31 days ago and tomorrow fall just outside.
        QCOMPARE(chart.size(), 3);
        QCOMPARE(chart[0].day, Today.addDays(-30));
        QCOMPARE(chart[0].total, yuan("4"));
        QCOMPARE(chart[2].day, Today);
        // the chart does not follow the search
        f.search(Today.addDays(-40), Today.addDays(5), QStringLiteral("昨"));
        // The range covers all five rows and the keyword leaves one. A chart that followed the
        // search would shrink to one day or grow to five.
        QCOMPARE(f.notes(), QStringList{QStringLiteral("昨天")});
        QCOMPARE(f.chart().size(), 3);
    }

    // Both dates are included; newest first, and among one day's entries the newest first.
    void dateRangeIsInclusive() {
        Fixture f;
        // 2026 is not a leap year, so the 28th is the last day of February and the "after" row
        // falls on 1 March.
        const QDate from(2026, 2, 1), to(2026, 2, 28);
        f.add("1", from.addDays(-1), QStringLiteral("before"));
        f.add("1", from, QStringLiteral("first"));
        f.add("1", QDate(2026, 2, 10), QStringLiteral("middle a"));
        f.add("1", QDate(2026, 2, 10), QStringLiteral("middle b"));
        f.add("1", to, QStringLiteral("last"));
        f.add("1", to.addDays(1), QStringLiteral("after"));
        f.open();
        f.search(from, to);
        QCOMPARE(f.notes(), (QStringList{QStringLiteral("last"), QStringLiteral("middle b"), QStringLiteral("middle a"),
                                         QStringLiteral("first")}));
        // Six rows of 1.00 are stored and the two just outside the range are left out, which gives
        // 4.00.
        QCOMPARE(f.total(), QStringLiteral("￥4.00"));
        f.search(to, from); // a reversed range finds nothing
        QCOMPARE(f.grid()->rowCount(), 0);
        QCOMPARE(f.total(), QStringLiteral("￥0.00"));
    }

    // The keyword is looked for, literally and ignoring Latin case, in note||account||member||category.
    void keyword_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("found");
        const QString a = QStringLiteral("早饭 with tea"), b = QStringLiteral("100%_sure"), c = QStringLiteral("pizza"),
                      d = QStringLiteral("no account");
        // The rows share one day and are added in the order a, b, c, d, so the expected lists run
        // backwards, newest first.
        QTest::newRow("empty: all") << QString() << QStringList{d, c, b, a};
        QTest::newRow("in the note") << QStringLiteral("早饭") << QStringList{a};
        QTest::newRow("account, Latin case") << QStringLiteral("bank") << QStringList{b};
        QTest::newRow("member") << QStringLiteral("爸爸") << QStringList{c, b, a};
        QTest::newRow("category") << QStringLiteral("午餐") << QStringList{c, b, a};
        // The texts are joined without a separator. Row a reads "早饭 with tea现金爸爸午餐" and row b
        // "100%_sureBank 卡爸爸午餐", so "teaBank" would need the note of one row and the account of
        // another.
        QTest::newRow("note end + account start") << QStringLiteral("teaBank") << QStringList{};
        QTest::newRow("spans note and account") << QStringLiteral("sure现金") << QStringList{};
        QTest::newRow("spans pizza and account") << QStringLiteral("zza现") << QStringList{c};
        QTest::newRow("spans account and member") << QStringLiteral("卡爸") << QStringList{b};
        // Row b matches through its account name, "Bank 卡". Row d has a space in its note as well,
        // but its account is gone.
        QTest::newRow("single space") << QStringLiteral(" ") << QStringList{b, a};
        QTest::newRow("percent is literal") << QStringLiteral("%") << QStringList{b};
        QTest::newRow("underscore is literal") << QStringLiteral("0%_s") << QStringList{b};
        // As a LIKE pattern this would match "pizza"; taken literally it is found nowhere.
        QTest::newRow("no wildcard") << QStringLiteral("p%a") << QStringList{};
        QTest::newRow("quote") << QStringLiteral("'") << QStringList{};
    }
    void keyword() {
        QFETCH(QString, keyword);
        QFETCH(QStringList, found);
        Fixture f;
        f.add("1", Today, QStringLiteral("早饭 with tea"));
        f.add("2", Today, QStringLiteral("100%_sure"), f.bank);
        f.add("3", Today, QStringLiteral("pizza"));
        // an entry whose account was deleted: listed, but a keyword never finds it
        const qint64 gone = f.t.addAccount(QStringLiteral("旧卡"));
        f.add("4", Today, QStringLiteral("no account"), gone);
        f.t.db().execScript(QStringLiteral("DELETE FROM s_zhanghu WHERE id=%1").arg(gone));
        f.open();
        f.search(Today, Today, keyword);
        QCOMPARE(f.notes(), found);
    }

    void footerAndAmountForms_data() {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("total");
        QTest::newRow("none") << QStringList{} << QStringList{} << QStringLiteral("￥0.00");
        QTest::newRow("zero") << QStringList{QStringLiteral("0")} << QStringList{QStringLiteral("0.00")}
                              << QStringLiteral("￥0.00");
        QTest::newRow("half") << QStringList{QStringLiteral("0.5")} << QStringList{QStringLiteral("0.50")}
                              << QStringLiteral("￥0.50");
        // 0.1 and 0.2 have no exact binary form, so this row would expose rounding in the sum. The
        // cells come back in reverse order of adding, and the footer alone carries the currency
        // sign.
        QTest::newRow("cents add up exactly")
            << QStringList{QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("1234567.89")}
            << QStringList{QStringLiteral("1234567.89"), QStringLiteral("0.20"), QStringLiteral("0.10")}
            << QStringLiteral("￥1234568.19");
    }
    void footerAndAmountForms() {
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, cells);
        QFETCH(QString, total);
        Fixture f;
        for (const QString& a : amounts)
            f.add(a.toUtf8().constData(), Today);
        f.open();
        QCOMPARE(shown(f.grid(), 3), cells);
        QCOMPARE(f.total(), total);
    }

    void runningNumbersWhateverTheIds() {
        Fixture f;
        f.add("1", Today.addDays(-2));
        // sqlite_sequence holds the last id given out and has no row for a table before its first
        // insert, so one entry must be added first. The next two entries get 501 and 502.
        f.t.db().execScript(QStringLiteral("UPDATE sqlite_sequence SET seq = 500 WHERE name = 's_zhichu'"));
        f.add("1", Today);
        f.add("1", Today.addDays(-1));
        f.open();
        f.search(Today.addDays(-5), Today);
        // Numbers follow the position in the list, not the id. Sorted by day, the ids read 501
        // (today), 502 (yesterday), 1 (two days ago), yet the numbers are 1, 2, 3.
        QCOMPARE(shown(f.grid(), 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(fieldTexts(f.grid(), QStringLiteral("id")),
                 (QStringList{QStringLiteral("501"), QStringLiteral("502"), QStringLiteral("1")}));
    }

    void deleteAsksFirst() {
        Fixture f;
        f.add("1", Today, QStringLiteral("keep"));
        f.add("2", Today, QStringLiteral("drop"));
        f.open();
        QCOMPARE(f.notes(), (QStringList{QStringLiteral("drop"), QStringLiteral("keep")}));
        f.msgs.answers << false; // Cancel
        // No row was selected explicitly: the page opens with the first one current, so the button
        // acts on "drop".
        click(f.page.get(), "sSpeedButton5");
        QCOMPARE(f.msgs.shown, QStringList{QStringLiteral("是否确定删除？删除后数据将无法恢复！")});
        QCOMPARE(f.msgs.captions, QStringList{QStringLiteral("栎栎理财软件删除提醒")});
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 2);

        f.msgs.answers << true;
        click(f.page.get(), "sSpeedButton5");
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 1);
        QCOMPARE(f.notes(), QStringList{QStringLiteral("keep")});
        QCOMPARE(f.total(), QStringLiteral("￥1.00"));
        QCOMPARE(f.chart().size(), 1);
        // Both entries share a day, so the chart has one item before and after. The drop from 3 to
        // 1 is what shows that it was reloaded.
        QCOMPARE(f.chart()[0].total, yuan("1"));
    }

    void emptyListIgnoresEditAndDelete() {
        Fixture f;
        f.open();
        bool dialogOpened = false;
        // If a click did open a dialog, this would run inside the dialog's event loop, note it and
        // close it, so the test fails instead of hanging.
        QTimer::singleShot(0, [&] {
            if (auto* d = QApplication::activeModalWidget()) {
                dialogOpened = true;
                d->close();
            }
        });
        click(f.page.get(), "sSpeedButton4");
        click(f.page.get(), "sSpeedButton5");
        // Lets the timer fire while the local variable it captures by reference is still alive.
        QTest::qWait(1);
        QVERIFY(!dialogOpened);
        QVERIFY(f.msgs.shown.isEmpty());
    }

    void entryDeletedMeanwhileIsReportedAndTheListFollows() {
        Fixture f;
        f.add("1", Today, QStringLiteral("gone"));
        f.open();
        // Deletes behind the page's back, so the grid still lists the row when the edit button is
        // clicked. The page has to notice, report it and reload.
        f.t.db().execScript(QStringLiteral("DELETE FROM s_zhichu"));
        click(f.page.get(), "sSpeedButton4");
        QCOMPARE(f.msgs.shown, QStringList{QStringLiteral("这条记录已不存在，可能已被删除。")});
        QCOMPARE(f.grid()->rowCount(), 0);
    }

    // "修改" and a double click open the selected entry; "增加" opens an empty dialog; the list
    // follows whatever happened there.
    void editAndAddThroughTheDialog() {
        Fixture f;
        f.add("1", Today, QStringLiteral("first"));
        const qint64 second = f.add("2", Today, QStringLiteral("second"));
        f.open();
        f.grid()->selectRow(0);

        QString seenId, seenCategory;
        // Queued before the click, because the click does not return until the dialog is closed.
        // By then the captured values are filled in and can be compared directly.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Tf_zhichu_dialog*>(QApplication::activeModalWidget());
            if (!d)
                return QApplication::activeModalWidget()->close(), void();
            seenId = d->editingEntryId();
            seenCategory = child<QLineEdit>(d, "sComboEdit1")->text();
            child<ui::AmountField>(d, "sCalcEdit1")->setText(QStringLiteral("20"));
            click(d, "sSpeedButton4");
            // A refused save would leave the dialog open and the click blocked, so it is dismissed
            // here and the comparisons below report the failure.
            if (d->isVisible())
                d->reject();
        });
        click(f.page.get(), "sSpeedButton4");
        QCOMPARE(seenId, QString::number(second));
        QCOMPARE(seenCategory, QStringLiteral("午餐"));
        // The second entry went from 2 to 20, and the first still counts 1.
        QCOMPARE(f.total(), QStringLiteral("￥21.00"));

        // A marker that no entry id equals, so the check below cannot pass on the id left from the
        // first dialog.
        seenId = QStringLiteral("unset");
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<EntryDialog*>(QApplication::activeModalWidget());
            if (!d)
                return QApplication::activeModalWidget()->close(), void();
            seenId = d->editingEntryId();
            click(d, "sSpeedButton5");
        });
        f.grid()->selectRow(1);
        // Emits the view's signal directly instead of simulating the mouse. Row 1 is selected
        // first because the page opens the selected entry.
        emit f.grid()->view()->doubleClicked(f.grid()->model()->index(1, 2));
        QCOMPARE(seenId, fieldTexts(f.grid(), QStringLiteral("id")).at(1));

        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<EntryDialog*>(QApplication::activeModalWidget());
            if (!d)
                return QApplication::activeModalWidget()->close(), void();
            seenId = d->editingEntryId();
            child<QLineEdit>(d, "sComboEdit1")->actions().first()->trigger(); // the drop button
            // Picks the first category from the list that the drop button opened.
            clickRow(child<ui::DataGrid>(d, "DBGridEh1"), 0);
            child<ui::AmountField>(d, "sCalcEdit1")->setText(QStringLiteral("0.5"));
            click(d, "sSpeedButton4");
            if (d->isVisible())
                d->reject();
        });
        click(f.page.get(), "sSpeedButton2");
        // An empty id means a new entry. The variable still held the id from the double click, so
        // this also shows that the dialog code ran.
        QCOMPARE(seenId, QString());
        QCOMPARE(f.grid()->rowCount(), 3);
        // 20 + 1 + 0.50. The sum also shows that the dialog opened by the double click changed
        // nothing.
        QCOMPARE(f.total(), QStringLiteral("￥21.50"));
    }

    // Rows stored before amounts were limited, whose sum no longer fits: listed, total refused.
    void rowsPastTheRangeStayListed() {
        // The rows go straight into the database, not through the dialog. Each amount can be
        // listed, but their sum of 1800000000000000 is out of range.
        Fixture f;
        f.add("900000000000000", Today, QStringLiteral("大1"));
        f.add("900000000000000", Today, QStringLiteral("大2"));
        f.open();
        f.search(Today, Today);
        // Neither opening the page nor searching may raise a message box; the footer text is the
        // only notice.
        QVERIFY(f.msgs.shown.isEmpty());
        QCOMPARE(f.notes().size(), 2);
        QCOMPARE(f.total(), QStringLiteral("超出范围"));
        // Both rows fall on the same day, so that day's total is the same sum that does not fit,
        // and the chart stays empty.
        QVERIFY(f.chart().isEmpty());
    }
};

// The test class is declared in a .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestEntryPage)
#include "test_entrypage.moc"
