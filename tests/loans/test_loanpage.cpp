/*
 * Clicks through the loan pages and their dialogs on a real database and compares the grids with
 * the stored loans. A test picks the direction in Screen, adds loans and repayments through the
 * store functions, and only then calls open(), which builds the page. Buttons are found by object
 * name, and driveDialog works the modal dialogs that they open. The test for refused saves builds
 * its dialogs without a page. The clock is fixed once for the whole run, because the listed period
 * depends on it.
 */
#include "msgrecorder.h"
#include "testdb.h"

#include "loans/loandialog.h"
#include "loans/loanpage.h"
#include "loans/loanstore.h"
#include "loans/repaymentdialog.h"
#include "loans/repaymentpanel.h"
#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/searchbar.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using loans::LoanDirection;
using store::Money;

// Lets the direction travel through QVariant as a test data column. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(loans::LoanDirection)

namespace {

const QDate Today(2024, 6, 15);
// grid columns
constexpr int Date = 1, Repaid = 3, Remaining = 4, MemberCol = 5, Counterpart = 6;

// A loan page of one direction on a real database, offscreen at a usual size.
struct Screen {
    // Declared first because ctx, member and cash are initialised from it. Destruction runs in
    // reverse, so window, and the page it owns, go while the database is still there.
    TestDb t;
    ui::AppContext ctx{t.db(), t.settings()};
    MsgRecorder msgs;
    qint64 member = t.addMember(QStringLiteral("张三"));
    qint64 cash = t.addAccount(QStringLiteral("现金"));
    QWidget window;
    // Null until open() is called; the window owns the page.
    loans::LoanPage* page = nullptr;
    // Selects the tables as well as the page class, so set it before the first loan() and not just
    // before open().
    LoanDirection dir = LoanDirection::Lent;

    // The counterpart and note given here are what the editing test expects to find in the dialog.
    // A loan of 15 June is expected back on 15 August.
    qint64 loan(Money amount, const QDate& day = Today) {
        loans::LoanInput in;
        in.date = day;
        in.accountId = cash;
        in.amount = amount;
        in.expectedDate = day.addMonths(2);
        in.counterpart = QStringLiteral("李四");
        in.memberId = member;
        in.note = QStringLiteral("备用金");
        return loans::insertLoan(t.db(), dir, in);
    }
    void repay(qint64 loanId, Money amount) {
        loans::RepaymentInput in;
        in.loanId = loanId;
        in.date = Today;
        in.accountId = cash;
        in.amount = amount;
        loans::insertRepayment(t.db(), dir, in);
    }
    // Called after the loans are inserted, so that the page's first search finds them.
    void open() {
        window.resize(1000, 640);
        if (dir == LoanDirection::Lent)
            page = new loans::TF_jiechu(ctx, &window);
        else
            page = new loans::TF_jieru(ctx, &window);
        page->setGeometry(0, 0, 1000, 640);
        window.show();
    }
    ui::DataGrid* loansGrid() { return page->grid(); }
    ui::DataGrid* repaymentGrid() { return page->repayments()->grid(); }
    QString cell(int row, int col) { return loansGrid()->model()->index(row, col).data().toString(); }
    void click(const char* name) {
        auto* b = page->findChild<QPushButton*>(QLatin1String(name));
        // A failed QVERIFY2 returns from this helper only, not from the test. It keeps the null
        // pointer from reaching mouseClick.
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Dereferences the result without a check, so the id must belong to a loan of the current
    // direction.
    loans::Loan stored(qint64 id) { return *loans::readLoan(t.db(), dir, id); }
};

// Clicks `trigger`, which opens a modal dialog of type D, and runs `drive` on it once it shows.
template <typename D> void driveDialog(Screen& s, const char* trigger, const std::function<void(D*)>& drive) {
    bool ran = false;
    // Queued before the click, since the click does not return until the modal dialog closes; the
    // dialog's own event loop then fires the timer. With the page as context object, the call is
    // dropped if the page is destroyed first.
    QTimer::singleShot(0, s.page, [&] {
        D* d = s.page->findChild<D*>();
        // On failure this leaves the lambda with ran still false, so the check after the click
        // fails as well.
        QVERIFY(d && d->isVisible());
        ran = true;
        drive(d);
        if (d->isVisible())
            d->reject(); // a failed drive must not hang the test
    });
    s.click(trigger);
    QVERIFY(ran);
}

void click(QWidget* dialog, const char* name) {
    auto* b = dialog->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// An edit dialog opens with an amount already in the field, so it is cleared before typing;
// otherwise 1200 would be added to the existing 1000. Key events are used so that the field
// handles the text as it would a user's.
void typeAmount(QWidget* dialog, const QString& amount) {
    auto* field = dialog->findChild<ui::AmountField*>(QStringLiteral("sCalcEdit1"));
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, amount);
}

// Collects the labels at any depth, in the order of the widget tree, so comparing the list checks
// the order of the labels too.
QStringList labels(QWidget* dialog) {
    QStringList texts;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

} // namespace

class TestLoanPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { store::Clock::setToday(Today); }

    void pageListsTheLastThirtyDaysWithWhatRemains_data() {
        QTest::addColumn<LoanDirection>("dir");
        QTest::addColumn<QString>("memberTitle");
        QTest::addColumn<QString>("counterpartTitle");
        QTest::addColumn<bool>("yellowFooter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("dialogLabels");
        // The two directions differ in titles, footer colour and even the spaces inside the
        // labels, which are compared exactly.
        QTest::newRow("lent") << LoanDirection::Lent << QStringLiteral("放款人") << QStringLiteral("借给谁") << false
                              << QStringLiteral("借出记账")
                              << QStringList{QStringLiteral("日  期："), QStringLiteral("放款人："),
                                             QStringLiteral("账  户："), QStringLiteral("借给谁："),
                                             QStringLiteral("金  额："), QStringLiteral("预计还款日期："),
                                             QStringLiteral("备  注：")};
        QTest::newRow("borrowed") << LoanDirection::Borrowed << QStringLiteral("借款人") << QStringLiteral("向谁借")
                                  << true << QStringLiteral("借入记账")
                                  << QStringList{QStringLiteral("日     期："), QStringLiteral("借款人："),
                                                 QStringLiteral("账     户："), QStringLiteral("向谁借："),
                                                 QStringLiteral("金     额："), QStringLiteral("预计还款日期："),
                                                 QStringLiteral("备     注：")};
    }
    void pageListsTheLastThirtyDaysWithWhatRemains() {
        QFETCH(LoanDirection, dir);
        QFETCH(QString, memberTitle);
        QFETCH(QString, counterpartTitle);
        QFETCH(bool, yellowFooter);
        QFETCH(QString, caption);
        QFETCH(QStringList, dialogLabels);
        Screen s;
        s.dir = dir;
        // One day too old: the list reaches back 30 days, so this loan is left out of both the
        // rows and the total, while the next one falls on the last day included.
        s.loan(yuan("1"), Today.addDays(-31));
        const qint64 old = s.loan(yuan("1000"), Today.addDays(-30));
        s.repay(old, yuan("250"));
        s.loan(yuan("200"));
        s.open();

        QCOMPARE(s.loansGrid()->rowCount(), 2);
        // The newest loan comes first, so today's 200 is row 0 and the older 1000 is row 1.
        QCOMPARE(s.cell(0, Date), Today.toString(Qt::ISODate));
        QCOMPARE(s.cell(0, Repaid), QStringLiteral("0.00"));
        QCOMPARE(s.cell(0, Remaining), QStringLiteral("200.00"));
        QCOMPARE(s.cell(1, Repaid), QStringLiteral("250.00"));
        QCOMPARE(s.cell(1, Remaining), QStringLiteral("750.00"));
        QCOMPARE(s.loansGrid()->footerText(Date), QStringLiteral("合计:"));
        // Adds up the listed loans only: 200 + (1000 - 250) = 950. The loan of 1 from 31 days ago
        // would have made it 951.
        QCOMPARE(s.loansGrid()->footerText(Remaining), QStringLiteral("￥950.00"));
        auto* model = s.loansGrid()->model();
        QCOMPARE(model->headerData(MemberCol, Qt::Horizontal).toString(), memberTitle);
        QCOMPARE(model->headerData(Counterpart, Qt::Horizontal).toString(), counterpartTitle);
        auto* footer = s.loansGrid()->findChild<QWidget*>(QStringLiteral("gridFooter"));
        // One painted pixel decides the colour: yellow for borrowed money, the window's palette
        // colour for lent money.
        const QColor painted = footer->grab().toImage().pixelColor(5, 12);
        QCOMPARE(painted, yellowFooter ? ui::DataGrid::footerYellow() : s.page->palette().color(QPalette::Window));

        // the first loan is current and its repayments (none) are shown; the older one has one
        QCOMPARE(s.repaymentGrid()->rowCount(), 0);
        s.loansGrid()->selectRow(1);
        QCOMPARE(s.repaymentGrid()->rowCount(), 1);

        driveDialog<loans::LoanDialog>(s, "sSpeedButton2", [&](loans::LoanDialog* d) {
            QCOMPARE(d->windowTitle(), caption);
            QCOMPARE(labels(d), dialogLabels);
            // Nothing has been chosen yet, so the new loan dialog must open with a member and an
            // account already selected.
            QCOMPARE(d->findChild<QComboBox*>(QStringLiteral("sDBLookupComboBox1"))->currentText(),
                     QStringLiteral("张三"));
            QCOMPARE(d->findChild<QComboBox*>(QStringLiteral("sDBLookupComboBox3"))->currentText(),
                     QStringLiteral("现金"));
            click(d, "sSpeedButton5");
        });
        // Counts the table and not the grid, so the loan outside the period is included. The table
        // name comes from the direction's traits, which lets one check serve both data rows.
        QCOMPARE(s.t.count(QString::fromLatin1(loans::traits(dir).loanTable)), 3); // closing saved nothing

        // a search that finds nothing totals zero
        s.page->searchBar()->keywordEdit()->setText(QStringLiteral("无此人"));
        // On the page this button runs the search with the keyword just set.
        s.click("sSpeedButton6");
        QCOMPARE(s.loansGrid()->rowCount(), 0);
        QCOMPARE(s.loansGrid()->footerText(Remaining), QStringLiteral("￥0.00"));
    }

    // Saving with sSpeedButton2 keeps the repayment dialog open and empties the amount and the
    // payer, so several repayments can follow each other. 100 + 50.5 + 0.25 = 150.75 repaid, which
    // leaves 849.25 of 1000.
    void threeRepaymentsSavedInOneDialogAddUp() {
        Screen s;
        const qint64 id = s.loan(yuan("1000"));
        s.open();
        driveDialog<loans::RepaymentDialog>(s, "sSpeedButton1", [&](loans::RepaymentDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("借出还款"));
            // The page must open the dialog class of its own direction, here the one for lent
            // money.
            QVERIFY(qobject_cast<loans::Tf_jiechu_h*>(d));
            for (const char* amount : {"100", "50.5", "0.25"}) {
                typeAmount(d, QString::fromLatin1(amount));
                d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->setText(QStringLiteral("李四"));
                click(d, "sSpeedButton2");
                QVERIFY(d->findChild<ui::AmountField*>(QStringLiteral("sCalcEdit1"))->text().isEmpty());
                QVERIFY(d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text().isEmpty());
            }
            click(d, "sSpeedButton5");
        });
        QCOMPARE(s.msgs.shown, QStringList(3, QStringLiteral("保存成功！")));
        // The dialog has closed by now, so this also proves that the page reloaded its rows
        // afterwards.
        QCOMPARE(s.cell(0, Repaid), QStringLiteral("150.75"));
        QCOMPARE(s.cell(0, Remaining), QStringLiteral("849.25"));
        QCOMPARE(s.stored(id).repaid, yuan("150.75"));
        QCOMPARE(s.stored(id).remaining, yuan("849.25"));
        QCOMPARE(s.repaymentGrid()->rowCount(), 3);
        // h_jid ties a repayment to its loan; all three rows must carry the same loan id.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(s.repaymentGrid()->model()->integer(row, QStringLiteral("h_jid")), id);
    }

    void closingTheRepaymentDialogRecomputesTheLoan() {
        Screen s;
        const qint64 id = s.loan(yuan("100"));
        // Writes the rows directly, past the store functions, so the loan's totals are wrong on
        // purpose: both are set to 7. The repayment of 400000 stored units is 40 yuan, so a
        // correct recomputation gives 40 repaid and 60 remaining.
        s.t.db().execScript(QStringLiteral("INSERT INTO s_jie_c_h (h_jid, h_jine, h_zid) VALUES (%1, 400000, 1);"
                                           "UPDATE s_jie_c SET j_ruMoney = 7, j_yuMoney = 7")
                                .arg(id));
        s.open();
        driveDialog<loans::RepaymentDialog>(s, "sSpeedButton1",
                                            [&](loans::RepaymentDialog* d) { click(d, "sSpeedButton5"); });
        // Closing saves no repayment and so shows no message, yet the totals are still recomputed.
        QVERIFY(s.msgs.shown.isEmpty());
        QCOMPARE(s.stored(id).repaid, yuan("40"));
        QCOMPARE(s.cell(0, Remaining), QStringLiteral("60.00"));
    }

    // Follows the order that a user is forced into: the loan cannot be deleted while it has a
    // repayment, the repayment goes after a confirmation, and then the loan can go. On the page
    // sSpeedButton5 deletes the loan and sSpeedButton7 the repayment; in the dialogs sSpeedButton5
    // closes.
    void deletingTheLastRepaymentRestoresTheLoanAndAllowsItsDelete() {
        Screen s;
        s.dir = LoanDirection::Borrowed;
        const qint64 id = s.loan(yuan("500"));
        s.repay(id, yuan("200"));
        s.open();

        s.click("sSpeedButton5");
        QCOMPARE(s.msgs.last(), QStringLiteral("请先删除该借款的【还款明细】！"));
        QCOMPARE(s.t.count(QStringLiteral("s_jie_r")), 1);

        // Answers no to the confirmation, so the repayment must still be there afterwards.
        s.msgs.answers = {false};
        s.click("sSpeedButton7");
        QCOMPARE(s.msgs.last(), QStringLiteral("是否确定删除？删除后数据将无法恢复！"));
        QCOMPARE(s.msgs.captions.last(), QStringLiteral("栎栎理财软件删除提醒"));
        QCOMPARE(s.t.count(QStringLiteral("s_jie_r_h")), 1);

        s.msgs.answers = {true};
        s.click("sSpeedButton7");
        QCOMPARE(s.t.count(QStringLiteral("s_jie_r_h")), 0);
        QCOMPARE(s.repaymentGrid()->rowCount(), 0);
        QCOMPARE(s.cell(0, Repaid), QStringLiteral("0.00"));
        QCOMPARE(s.cell(0, Remaining), QStringLiteral("500.00"));
        // The stored loan is checked besides the grid, so a total corrected only on screen would
        // not pass.
        QCOMPARE(s.stored(id).remaining, yuan("500"));

        // Cleared so that the next check can compare the whole list: exactly one question, and no
        // longer the refusal.
        s.msgs.clear();
        s.msgs.answers = {true};
        s.click("sSpeedButton5");
        QCOMPARE(s.msgs.shown, QStringList{QStringLiteral("是否确定删除？删除后数据将无法恢复！")});
        QCOMPARE(s.t.count(QStringLiteral("s_jie_r")), 0);
        QCOMPARE(s.loansGrid()->rowCount(), 0);
        QCOMPARE(s.loansGrid()->footerText(Remaining), QStringLiteral("￥0.00"));
    }

    // Changing the amount keeps what was already repaid and derives the rest again: 1200 - 300 =
    // 900.
    void editingALoanAmountUpdatesWhatRemains() {
        Screen s;
        const qint64 id = s.loan(yuan("1000"));
        s.repay(id, yuan("300"));
        s.open();
        driveDialog<loans::LoanDialog>(s, "sSpeedButton4", [&](loans::LoanDialog* d) {
            QCOMPARE(d->editingLoanId(), QString::number(id));
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text(), QStringLiteral("李四"));
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("sEdit2"))->text(), QStringLiteral("备用金"));
            // The field shows the plain number, without the two decimals that the grid cells have.
            QCOMPARE(d->findChild<ui::AmountField*>(QStringLiteral("sCalcEdit1"))->text(), QStringLiteral("1000"));
            typeAmount(d, QStringLiteral("1200"));
            // This button saves and closes, while sSpeedButton2 saves and leaves the dialog open
            // for another entry.
            click(d, "sSpeedButton4");
            QVERIFY(!d->isVisible());
        });
        // The text has no exclamation mark, unlike the message after a repayment saved with
        // sSpeedButton2.
        QCOMPARE(s.msgs.shown, QStringList{QStringLiteral("保存成功")});
        QCOMPARE(s.stored(id).amount, yuan("1200"));
        QCOMPARE(s.stored(id).repaid, yuan("300"));
        QCOMPARE(s.stored(id).remaining, yuan("900"));
        QCOMPARE(s.cell(0, Remaining), QStringLiteral("900.00"));
        QCOMPARE(s.loansGrid()->footerText(Remaining), QStringLiteral("￥900.00"));
    }

    void anEditDialogAddsANewLoanAfterItsFirstSave() {
        Screen s;
        const qint64 second = s.t.addAccount(QStringLiteral("银行卡"));
        const qint64 id = s.loan(yuan("10"), Today.addDays(-3));
        s.open();
        driveDialog<loans::LoanDialog>(s, "sSpeedButton4", [&](loans::LoanDialog* d) {
            // Index 1 is the account added second; the check on the new loan's accountId below
            // confirms it.
            d->findChild<QComboBox*>(QStringLiteral("sDBLookupComboBox3"))->setCurrentIndex(1);
            typeAmount(d, QStringLiteral("20"));
            click(d, "sSpeedButton2");
            // An empty id marks the switch from editing to adding. If it still held the old id,
            // the next save would overwrite the loan just changed to 20.
            QVERIFY(d->editingLoanId().isEmpty());
            QVERIFY(d->findChild<QLineEdit*>(QStringLiteral("sEdit1"))->text().isEmpty());
            QVERIFY(d->findChild<QLineEdit*>(QStringLiteral("sEdit2"))->text().isEmpty());
            typeAmount(d, QStringLiteral("5"));
            click(d, "sSpeedButton4");
        });
        QCOMPARE(s.t.count(QStringLiteral("s_jie_c")), 2);
        QCOMPARE(s.stored(id).amount, yuan("20"));
        // Relies on ids being handed out in sequence: the loan added next gets the id after the
        // first one.
        const loans::Loan added = s.stored(id + 1);
        QCOMPARE(added.amount, yuan("5"));
        QCOMPARE(added.remaining, yuan("5"));
        // Date, account and member carry over from the edited loan to the new one; only the amount
        // and the text fields were emptied.
        QCOMPARE(added.date, Today.addDays(-3));
        QCOMPARE(added.accountId, second);
        QCOMPARE(added.memberId, s.member);
        QCOMPARE(s.loansGrid()->rowCount(), 2);
    }

    // Paying back more than is owed is accepted, and the remainder goes below zero: 100 - 150 =
    // -50.
    void aRepaymentLargerThanWhatRemainsIsStored() {
        Screen s;
        const qint64 id = s.loan(yuan("100"));
        s.open();
        driveDialog<loans::RepaymentDialog>(s, "sSpeedButton1", [&](loans::RepaymentDialog* d) {
            typeAmount(d, QStringLiteral("150"));
            click(d, "sSpeedButton4");
        });
        QCOMPARE(s.stored(id).remaining, yuan("-50"));
        // The expected texts come from the Money formatters, so this checks the value shown and
        // not how a negative amount is written.
        QCOMPARE(s.cell(0, Remaining), yuan("-50").toGrid());
        QCOMPARE(s.loansGrid()->footerText(Remaining), yuan("-50").toTotal());
    }

    // Each row leaves out one thing that the save needs and names the message and the control that
    // must get the focus.
    void savesThatWouldNameNothingAreRefused_data() {
        QTest::addColumn<bool>("repayment"); // else the loan dialog
        QTest::addColumn<bool>("withMember");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("loan, no amount") << false << true << true << QString() << QStringLiteral("请输入金额！")
                                         << QStringLiteral("sCalcEdit1");
        // A lone decimal point is text but not a number, so it has to be refused like an empty
        // field.
        QTest::newRow("loan, only a point") << false << true << true << QStringLiteral(".")
                                            << QStringLiteral("请输入金额！") << QStringLiteral("sCalcEdit1");
        QTest::newRow("loan, no account")
            << false << true << false << QStringLiteral("5") << QStringLiteral("还没有任何账户，请先添加账户后再保存！")
            << QStringLiteral("sDBLookupComboBox3");
        QTest::newRow("loan, no member") << false << false << true << QStringLiteral("5")
                                         << QStringLiteral("还没有任何家庭成员，请先添加家庭成员后再保存！")
                                         << QStringLiteral("sDBLookupComboBox1");
        QTest::newRow("repayment, no amount")
            << true << true << true << QString() << QStringLiteral("请输入金额！") << QStringLiteral("sCalcEdit1");
        QTest::newRow("repayment, no account")
            << true << true << false << QStringLiteral("5") << QStringLiteral("还没有任何账户，请先添加账户后再保存！")
            << QStringLiteral("sDBLookupComboBox3");
    }
    void savesThatWouldNameNothingAreRefused() {
        QFETCH(bool, repayment);
        QFETCH(bool, withMember);
        QFETCH(bool, withAccount);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TestDb t;
        MsgRecorder msgs;
        if (withMember)
            t.addMember(QStringLiteral("张三"));
        if (withAccount)
            t.addAccount(QStringLiteral("现金"));
        // Held through the common base class, so the steps below serve both dialogs.
        std::unique_ptr<ui::RecordDialog> d;
        if (repayment)
            d.reset(new loans::Tf_jieru_h(nullptr, t.db(), QString(), QStringLiteral("1")));
        else
            d.reset(new loans::Tf_jieru_dialog(nullptr, t.db(), QString()));
        d->show();
        typeAmount(d.get(), amount);
        click(d.get(), "sSpeedButton4");
        QCOMPARE(msgs.shown, QStringList{message});
        QVERIFY(d->isVisible());
        // Asks the dialog for its own focus widget, which does not depend on the window being
        // active.
        QCOMPARE(d->focusWidget() ? d->focusWidget()->objectName() : QString(), focused);
        // Counts cannot be negative, so a sum of zero means that both tables are empty.
        QCOMPARE(t.count(QStringLiteral("s_jie_r")) + t.count(QStringLiteral("s_jie_r_h")), 0);
    }

    void repaymentsStayWhenTheSearchFindsNoLoan() {
        Screen s;
        const qint64 id = s.loan(yuan("100"));
        s.repay(id, yuan("10"));
        s.repay(id, yuan("20"));
        s.open();
        s.page->searchBar()->keywordEdit()->setText(QStringLiteral("无此人"));
        s.click("sSpeedButton6");
        QCOMPARE(s.loansGrid()->rowCount(), 0);
        // An empty search result does not clear the repayments: the 10 and the 20 of the loan that
        // was current stay listed.
        QCOMPARE(s.repaymentGrid()->rowCount(), 2);

        // "增加" needs a listed loan: no dialog may open
        bool opened = false;
        QTimer::singleShot(0, s.page, [&] {
            if (auto* d = s.page->findChild<loans::RepaymentDialog*>()) {
                opened = true;
                d->reject();
            }
        });
        s.click("sSpeedButton1");
        QVERIFY(!opened);
        // No dialog opened, so the timer above is still pending. It has to run now, or it would
        // fire inside the dialog opened further down and reject it.
        QTest::qWait(1);

        // "删除" and "修改" still act on the rows shown, and the loan they belong to is recomputed
        s.msgs.answers = {true};
        s.click("sSpeedButton7");
        QCOMPARE(s.repaymentGrid()->rowCount(), 1);
        // The row of 10 was deleted, so only the 20 counts, although the loan itself is not
        // listed.
        QCOMPARE(s.stored(id).repaid, yuan("20"));
        driveDialog<loans::RepaymentDialog>(s, "sSpeedButton3", [&](loans::RepaymentDialog* d) {
            // With no loan in the grid, the loan id must come from the repayment being edited.
            QCOMPARE(d->repaymentLoanId(), QString::number(id));
            typeAmount(d, QStringLiteral("5"));
            click(d, "sSpeedButton4");
        });
        // The typed 5 replaces the 20 rather than adding to it, which leaves 100 - 5 = 95.
        QCOMPARE(s.stored(id).repaid, yuan("5"));
        QCOMPARE(s.stored(id).remaining, yuan("95"));
        QCOMPARE(s.repaymentGrid()->rowCount(), 1);
        QCOMPARE(s.repaymentGrid()->model()->money(0, QStringLiteral("h_jine")), yuan("5"));
    }

    void theCurrentLoanStaysCurrentAfterItsRepaymentsChange() {
        Screen s;
        const qint64 a = s.loan(yuan("100"));
        // Dated one day earlier, so it is listed below the first loan, as row 1.
        const qint64 b = s.loan(yuan("300"), Today.addDays(-1));
        s.repay(a, yuan("1"));
        s.open();
        s.loansGrid()->selectRow(1);
        QCOMPARE(s.repaymentGrid()->rowCount(), 0);
        driveDialog<loans::RepaymentDialog>(s, "sSpeedButton1", [&](loans::RepaymentDialog* d) {
            QCOMPARE(d->repaymentLoanId(), QString::number(b));
            typeAmount(d, QStringLiteral("50"));
            click(d, "sSpeedButton4");
        });
        // Saving reloads the grid, and the selection must return to the same loan instead of
        // falling back to row 0.
        QCOMPARE(s.loansGrid()->currentRow(), 1);
        QCOMPARE(s.cell(1, Repaid), QStringLiteral("50.00"));
        QCOMPARE(s.cell(1, Remaining), QStringLiteral("250.00"));
        QCOMPARE(s.cell(0, Remaining), QStringLiteral("99.00"));
        QCOMPARE(s.repaymentGrid()->rowCount(), 1);
        QCOMPARE(s.repaymentGrid()->model()->integer(0, QStringLiteral("h_jid")), b);
        // Both loans count in the total: 100 - 1 = 99 and 300 - 50 = 250 make 349.
        QCOMPARE(s.loansGrid()->footerText(Remaining), QStringLiteral("￥349.00"));
        (void)a;
    }
};

QTEST_MAIN(TestLoanPage)
#include "test_loanpage.moc"
