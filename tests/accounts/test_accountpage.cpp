/*
 * Drives the account page, its two dialogs and its chart with simulated clicks on a real test
 * database. Most cases add rows through the fixture, open the page, load the list and then compare
 * grid cells, footers, chart bars, recorded messages and stored rows. Opening alone leaves the
 * grid empty: the list arrives with refresh() or a little later from the event loop, so a case
 * that reads cells must do one or the other first.
 */
#include "msgrecorder.h"
#include "screen.h"

#include "accounts/accountchart.h"
#include "accounts/accountdialog.h"
#include "accounts/accountpage.h"
#include "accounts/transferdialog.h"
#include "store/recalc.h"
#include "ui/amountfield.h"
#include "ui/datagrid.h"

#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

using namespace accounts;
using store::Money;

namespace {

// The day the clock is pinned to. The March to May 2024 entries below stay inside the chart's half
// year whenever the tests run.
const QDate Today(2024, 5, 15);

// The page is created only in open(), after this constructor has pinned the clock, so everything
// the page works out from the current day sees Today. The destructor passes a null date so that
// the pinned day does not outlast the case.
struct AccountPage : PageFixture<TF_zhanghu> {
    MsgRecorder rec;
    AccountPage() { store::Clock::setToday(Today); }
    ~AccountPage() { store::Clock::setToday(QDate()); }
    // Uses QAbstractButton::click(), which needs no visible button, unlike a simulated mouse
    // click. It returns after the click has been handled, so the cases read the grid straight
    // afterwards.
    void refresh() { button("sSpeedButton6")->click(); } // the hidden "查询"
    ui::DataGrid* grid() { return page->grid(); }
    QString cell(int row, int col) { return grid()->model()->index(row, col).data().toString(); }
    // Reads the stored balance, not the one in the grid, so a case can tell a stale screen from a
    // stale column. A missing account gives -1, which no case expects, and so fails the comparison
    // instead of passing as zero.
    Money yue(qint64 id) {
        auto s = t.db().prepare(QStringLiteral("SELECT z_yue FROM s_zhanghu WHERE id = :id"));
        s.bind(":id", id);
        return s.next() ? s.money(0) : Money::fromYuan(-1);
    }
};

// Sets the fields directly, without key presses. The amount goes in as text so that a case can
// also leave it empty or enter a lone sign.
void fill(Tf_zhanghu_dialog* d, const QString& name, const QString& amount, const QString& note) {
    d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->setText(name);
    d->findChild<ui::AmountField*>(QStringLiteral("sCalcEdit1"))->setText(amount);
    d->findChild<QLineEdit*>(QStringLiteral("sEdit2"))->setText(note);
}

} // namespace

// Qt Test runs each private slot as a case of its own; a slot ending in _data only supplies the
// rows for the slot it is named after. Every page case builds its own fixture, so no rows carry
// over between cases.
class TestAccountPage : public QObject {
    Q_OBJECT
private slots:
    // The chart title is the account name followed by a fixed text, so with no account it starts
    // at the dash. The refresh adds the zero total in column 8, while columns 0 and 9 carry no
    // footer at all.
    void withoutAccountsTheFooterAndChartTitleStayBare() {
        AccountPage p;
        p.open();
        QVERIFY(p.button("sSpeedButton6")->isHidden());
        QCOMPARE(p.grid()->footerText(1), QStringLiteral("合计:"));
        QCOMPARE(p.page->chart()->title(), QStringLiteral("-账户最近半年收支概况"));
        p.refresh();
        QCOMPARE(p.grid()->rowCount(), 0);
        QCOMPARE(p.grid()->footerText(1), QStringLiteral("合计:"));
        QCOMPARE(p.grid()->footerText(8), QStringLiteral("￥0.00"));
        QCOMPARE(p.grid()->footerText(0), QString());
        QCOMPARE(p.grid()->footerText(9), QString());
        QCOMPARE(p.page->chart()->title(), QStringLiteral("-账户最近半年收支概况"));
        QVERIFY(p.page->chart()->months().isEmpty());
        // edit and delete do nothing on the empty list
        p.button("sSpeedButton4")->click();
        p.button("sSpeedButton5")->click();
        QVERIFY(p.rec.shown.isEmpty());
    }

    void listLoadsOnlyAfterTheFirstTick() {
        AccountPage p;
        const qint64 a = p.t.addAccount(QStringLiteral("现金"), yuan("10"));
        p.t.addEntry(true, 1, yuan("2.5"), Today, 1, a);
        p.open();
        // Still empty because nothing has run the event loop since open(). The next check keeps
        // the loop running until the row appears, for three seconds at most.
        QCOMPARE(p.grid()->rowCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(p.grid()->rowCount(), 1, 3000);
        // the load recomputed the balance first
        QCOMPARE(p.cell(0, 8), QStringLiteral("12.50"));
        QCOMPARE(p.grid()->footerText(3), QStringLiteral("￥2.50"));
        QCOMPARE(p.page->chart()->title(), QStringLiteral("现金-账户最近半年收支概况"));
    }

    // Amounts stored before the limit that no longer sum in 64 bits: the accounts are still listed,
    // the totals refused and the balances said to be out of date.
    void balancesPastTheRangeStillList() {
        AccountPage p;
        const qint64 a = p.t.addAccount(QStringLiteral("现金"));
        p.t.addAccount(QStringLiteral("银行卡"));
        // Money is stored in ten-thousandths of a yuan, so each entry is 9,000,000,000,000,000,000
        // units and still fits in 64 bits (the limit is about 9.22e18). Two of them make 1.8e19,
        // which does not.
        p.t.addEntry(true, 1, yuan("900000000000000"), Today, 1, a);
        p.t.addEntry(true, 1, yuan("900000000000000"), Today, 1, a);
        p.open();
        QTRY_COMPARE_WITH_TIMEOUT(p.grid()->rowCount(), 2, 3000);
        QCOMPARE(p.grid()->footerText(8), QStringLiteral("超出范围"));
        // The failed balance update is reported once, and the list is filled all the same.
        QCOMPARE(p.rec.shown.size(), 1);
        QVERIFY2(p.rec.last().contains(QStringLiteral("余额")), qPrintable(p.rec.last()));
    }

    void newAccountIsListedFirstWithNumberOne() {
        AccountPage p;
        p.t.addAccount(QStringLiteral("现金"), yuan("100"));
        p.open();
        p.refresh();
        // The click does not return until the modal dialog closes, so the second function is run
        // by a timer from inside the dialog's own event loop. Checks placed after this call see
        // the page as it is once the dialog has gone.
        driveDialog<Tf_zhanghu_dialog>(
            p.page, [&] { click(p.page, "sSpeedButton2"); },
            [&](Tf_zhanghu_dialog* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("账户管理"));
                QCOMPARE(d->findChild<ui::AmountField*>()->text(), QStringLiteral("0"));
                fill(d, QStringLiteral("工商银行卡"), QStringLiteral("-20.5"), QStringLiteral("工资卡"));
                click(d, "sSpeedButton4");
            });
        QCOMPARE(p.rec.shown, QStringList{QStringLiteral("保存成功！")});
        QCOMPARE(p.grid()->rowCount(), 2);
        // The number is the position in the list, not the account's id: the newer account comes
        // first and takes 1, and the older one moves to 2.
        QCOMPARE(p.cell(0, 0), QStringLiteral("1"));
        QCOMPARE(p.cell(0, 1), QStringLiteral("工商银行卡"));
        QCOMPARE(p.cell(0, 2), QStringLiteral("-20.50"));
        QCOMPARE(p.cell(1, 0), QStringLiteral("2"));
        QCOMPARE(p.cell(1, 1), QStringLiteral("现金"));
        // 100.00 for the old account plus -20.50 for the new one.
        QCOMPARE(p.grid()->footerText(2), QStringLiteral("￥79.50"));
        QCOMPARE(p.grid()->currentRow(), 0);
        QCOMPARE(p.page->chart()->title(), QStringLiteral("工商银行卡-账户最近半年收支概况"));
    }

    void chartFollowsTheCurrentRowAndShowsOnlyTheSumsAMonthHas() {
        AccountPage p;
        const qint64 cash = p.t.addAccount(QStringLiteral("现金"));
        const qint64 card = p.t.addAccount(QStringLiteral("银行卡"));
        p.t.addEntry(true, 1, yuan("300"), QDate(2024, 3, 3), 1, cash); // income only
        p.t.addEntry(true, 1, yuan("50"), QDate(2024, 5, 1), 1, cash);
        p.t.addEntry(false, 1, yuan("80"), QDate(2024, 5, 2), 1, cash);
        p.t.addEntry(false, 1, yuan("9"), QDate(2024, 4, 2), 1, card); // expense only
        p.open();
        p.refresh();
        AccountChart* chart = p.page->chart();
        // The account added last is row 0 and becomes current on loading, so the chart starts with
        // the card. Its only month is April, as months without movements are left out.
        QCOMPARE(chart->title(), QStringLiteral("银行卡-账户最近半年收支概况"));
        QCOMPARE(chart->months(), QStringList{QStringLiteral("2024-04")});
        QVERIFY(!chart->hasBar(chart->incomeBars(), 0));
        QVERIFY(chart->hasBar(chart->expenseBars(), 0));

        // Selecting the row is enough to redraw the chart, with no refresh. April is missing now
        // because that expense belongs to the other account.
        p.grid()->selectRow(1);
        QCOMPARE(chart->title(), QStringLiteral("现金-账户最近半年收支概况"));
        QCOMPARE(chart->months(), (QStringList{QStringLiteral("2024-03"), QStringLiteral("2024-05")}));
        // March: a red bar only
        QVERIFY(chart->hasBar(chart->incomeBars(), 0));
        QVERIFY(!chart->hasBar(chart->expenseBars(), 0));
        QVERIFY(!chart->hasBar(chart->differenceBars(), 0));
        // The bar sets need a value for every month, so a sum the month lacks is held as 0.0. The
        // value alone cannot tell it from a real zero, which is why hasBar is checked as well.
        QCOMPARE(chart->incomeBars()->at(0), 300.0);
        QCOMPARE(chart->expenseBars()->at(0), 0.0);
        QCOMPARE(chart->differenceBars()->at(0), 0.0);
        // May: all three
        QVERIFY(chart->hasBar(chart->differenceBars(), 1));
        // May has 50 of income and 80 of expense, which leaves -30.
        QCOMPARE(chart->differenceBars()->at(1), -30.0);
        QCOMPARE(chart->incomeBars()->label(), QStringLiteral("收入"));
        QCOMPARE(chart->expenseBars()->label(), QStringLiteral("支出"));
        QCOMPARE(chart->differenceBars()->label(), QStringLiteral("收支差额"));
    }

    // The focus column holds the object name of the field that must have the focus after the
    // refusal. "both empty" fixes the order of the checks, since only the name is complained
    // about, and "only a sign" shows that a lone minus counts as no amount.
    void dialogChecksNameThenAmount_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << ""
                                 << "5"
                                 << "请输入帐户名称！"
                                 << "sEdit1";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "请输入帐户名称！"
                                    << "sEdit1";
        QTest::newRow("no amount") << "现金"
                                   << ""
                                   << "请输入账户初始金额！"
                                   << "sCalcEdit1";
        QTest::newRow("only a sign") << "现金"
                                     << "-"
                                     << "请输入账户初始金额！"
                                     << "sCalcEdit1";
    }
    void dialogChecksNameThenAmount() {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb t;
        MsgRecorder rec;
        // Declared before the dialog so that it is destroyed after it. A parent destroyed first
        // would try to delete its child, which lives on the stack here.
        QWidget owner;
        Tf_zhanghu_dialog d(t.db(), {}, &owner);
        d.show();
        fill(&d, name, amount, QString());
        click(&d, "sSpeedButton4");
        QCOMPARE(rec.shown, QStringList{message});
        QVERIFY(d.isVisible());
        // Stops the case on a null pointer before the next line uses it.
        QVERIFY(d.focusWidget());
        QCOMPARE(d.focusWidget()->objectName(), focus);
        // A refused save must leave no row behind.
        QCOMPARE(t.count(QStringLiteral("s_zhanghu")), 0);
    }

    // "保存并继续添加" twice: a new dialog adds two equal accounts, an edit dialog saves one twice.
    void saveAndContinueTwice_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("accounts");
        // One account exists beforehand, so two saves of a new one make 3, while two saves of an
        // edit leave 1.
        QTest::newRow("new") << false << 3;
        QTest::newRow("edit") << true << 1;
    }
    void saveAndContinueTwice() {
        QFETCH(bool, editing);
        QFETCH(int, accounts);
        AccountPage p;
        if (editing)
            p.t.addAccount(QStringLiteral("旧名"), yuan("1"));
        else
            p.t.addAccount(QStringLiteral("别的"), yuan("1"));
        p.open();
        p.refresh();
        driveDialog<Tf_zhanghu_dialog>(
            p.page,
            [&] {
                if (!editing)
                    return click(p.page, "sSpeedButton2");
                QTableView* view = p.grid()->view(); // a double click edits, as "修改" does
                const QPoint at = view->visualRect(p.grid()->model()->index(0, 1)).center();
                // A real double click begins with a plain one, which makes the cell current. Both
                // go to the viewport, because that is the widget in which an item view receives
                // its mouse events.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            },
            [&](Tf_zhanghu_dialog* d) {
                if (editing) { // filled from the row
                    QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text(), QStringLiteral("旧名"));
                    QCOMPARE(d->findChild<ui::AmountField*>()->text(), QStringLiteral("1"));
                }
                // The quote would break SQL put together from text, % and _ are LIKE wildcards,
                // and the emoji takes two UTF-16 units. All of them must come back unchanged.
                fill(d, QStringLiteral("零钱'%_😀"), QStringLiteral("12.34"), QStringLiteral("备注"));
                click(d, "sSpeedButton2");
                QVERIFY(d->isVisible());
                // The fields keep their contents after a save, so the second press stores the same
                // values again.
                QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text(), QStringLiteral("零钱'%_😀"));
                click(d, "sSpeedButton2");
                QVERIFY(d->isVisible());
                click(d, "sSpeedButton5");
            });
        QCOMPARE(p.rec.shown, (QStringList{QStringLiteral("保存成功！"), QStringLiteral("保存成功！")}));
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghu")), accounts);
        // The quote is doubled for the SQL literal, and = takes % and _ literally. 12.34 yuan is
        // stored as 123400.
        QCOMPARE(
            p.t.db().scalarInt(QStringLiteral(
                "SELECT count(*) FROM s_zhanghu WHERE z_name = '零钱''%_😀' AND z_zero = 123400 AND z_other = '备注'")),
            editing ? 1 : 2);
        QCOMPARE(p.grid()->rowCount(), accounts); // refreshed after the dialog closed
    }

    void deleteAsksAndTakesOnlyTheAccountRow_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void deleteAsksAndTakesOnlyTheAccountRow() {
        QFETCH(bool, confirm);
        AccountPage p;
        const qint64 cash = p.t.addAccount(QStringLiteral("现金"));
        const qint64 card = p.t.addAccount(QStringLiteral("银行卡"));
        p.t.addEntry(true, 1, yuan("5"), Today, 1, card);
        p.t.addEntry(false, 1, yuan("2"), Today, 1, card);
        // Moves 10000 units, which is 1 yuan, from the card (zh1) to the cash account (zh2). The
        // account to be deleted thus has an income, an expense and an outgoing transfer.
        p.t.db().execScript(QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney, zdate, other) "
                                           "VALUES (%1, %2, 10000, '2024-05-01', '')")
                                .arg(card)
                                .arg(cash));
        p.open();
        p.refresh();
        QCOMPARE(p.cell(0, 1), QStringLiteral("银行卡"));
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        p.rec.answers << confirm;
        click(p.page, "sSpeedButton5");
        QCOMPARE(p.rec.shown, QStringList{QStringLiteral("是否确定删除？删除后数据将无法恢复！")});
        QCOMPARE(p.rec.captions, QStringList{QStringLiteral("栎栎理财软件删除提醒")});
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghu")), confirm ? 1 : 2);
        QCOMPARE(p.grid()->rowCount(), confirm ? 1 : 2);
        // Whichever answer is given, the movements stay, and the income row still holds the id of
        // the card even when that account is gone.
        QCOMPARE(p.t.count(QStringLiteral("s_shouru")), 1);
        QCOMPARE(p.t.count(QStringLiteral("s_zhichu")), 1);
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghuzz")), 1);
        QCOMPARE(p.t.db().scalarInt(QStringLiteral("SELECT s_zhanghuid FROM s_shouru")), card);
        if (confirm) // the remaining account still counts the transfer it received
            QCOMPARE(p.yue(cash), yuan("1"));
    }

    // A transfer recorded in the dialog (first account to itself by default, then to another)
    // reaches the totals and balances only when the account page refreshes.
    void savedTransferShowsAfterTheNextRefreshOnly() {
        AccountPage p;
        const qint64 cash = p.t.addAccount(QStringLiteral("现金"), yuan("100"));
        const qint64 card = p.t.addAccount(QStringLiteral("银行卡"), yuan("0"));
        p.open();
        p.refresh();
        {
            Tf_zhzz_dialog d(p.t.db(), QString(), p.page);
            d.show();
            d.findChild<ui::AmountField*>()->setText(QStringLiteral("30"));
            // Both boxes start on the first account, so this transfer of 30 leaves and enters the
            // cash account and nets to zero. The dialog stays open for the second one.
            click(&d, "sSpeedButton2"); // to the same account
            auto* to = d.findChild<QComboBox*>(QStringLiteral("sDBLookupComboBox3"));
            to->setCurrentIndex(to->findData(card));
            d.findChild<ui::AmountField*>()->setText(QStringLiteral("40"));
            click(&d, "sSpeedButton2");
        }
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghuzz")), 2);
        // Both transfers are stored by now, yet the grid and the balance column still hold the old
        // figures: saving a transfer recalculates nothing by itself.
        QCOMPARE(p.cell(1, 7), QStringLiteral("0.00")); // 现金 before the refresh
        QCOMPARE(p.yue(cash), yuan("100"));
        p.refresh();
        QCOMPARE(p.cell(1, 1), QStringLiteral("现金"));
        // Only the second transfer counts: cash goes from 100 to 60 and the card from 0 to 40. The
        // total stays at 100, as a transfer only moves money.
        QCOMPARE(p.cell(1, 7), QStringLiteral("-40.00"));
        QCOMPARE(p.cell(1, 8), QStringLiteral("60.00"));
        QCOMPARE(p.cell(0, 8), QStringLiteral("40.00"));
        QCOMPARE(p.grid()->footerText(8), QStringLiteral("￥100.00"));
    }

    // An account without movements shows "暂无数据", not the months of the account shown before:
    // the picture is the same as that of a chart that never showed another account.
    void emptyAccountDropsThePreviousMonths() {
        const auto open = [](AccountChart& c) {
            c.resize(600, 240);
            c.show();
        };
        AccountChart reused(nullptr);
        open(reused);
        // The values after the month are income, expense and difference, so April reads 80 - 30 =
        // 50. May has no expense sum, which is given as nullopt and not as zero.
        reused.showAccount(QStringLiteral("现金"), {{QStringLiteral("2024-04"), Money::fromYuan(80), Money::fromYuan(30),
                                                     Money::fromYuan(50)},
                                                    {QStringLiteral("2024-05"), Money::fromYuan(10), std::nullopt,
                                                     Money::fromYuan(10)}});
        // Lets the chart with the two months be laid out and painted first, so that anything left
        // over from it would show in the later picture.
        QApplication::processEvents();
        reused.showAccount(QStringLiteral("银行卡"), {});
        QVERIFY(reused.showsEmptyNotice());
        // Given the same size as the reused chart by open(), since the two images are compared
        // pixel by pixel.
        AccountChart fresh(nullptr);
        open(fresh);
        fresh.showAccount(QStringLiteral("银行卡"), {});
        QApplication::processEvents();
        const QImage a = reused.view()->grab().toImage();
        // Both pictures are saved before the comparison, because a failed QCOMPARE leaves the
        // function at once and they are then wanted for a look.
        a.save(QDir(QDir::tempPath()).filePath(QStringLiteral("account-chart-empty.png")));
        const QImage b = fresh.view()->grab().toImage();
        b.save(QDir(QDir::tempPath()).filePath(QStringLiteral("account-chart-fresh.png")));
        QCOMPARE(a, b);
    }
};

QTEST_MAIN(TestAccountPage)
#include "test_accountpage.moc"
