// The tool screens driven as a user would: type, click, read what they show.
#include "reportfixture.h"
#include "shell/toolsloader.h"
#include "widgets/depositpage.h"
#include "widgets/loanpage.h"
#include "widgets/reportpage.h"
#include "widgets/taxpage.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tools;

namespace {

// Looks up a child by its object name and aborts the run with qFatal when there is none, so
// callers use the result without a null check. The default QWidget is enough for clicks and
// isEnabled; with a named type, a child of another class counts as missing too.
template <typename T = QWidget> T* find(QWidget* w, const char* name) {
    auto* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

// Replaces a field's text through key events, so validators and edit signals take part as they do
// for a user. The clear is needed because keyClicks adds to what is already there; an empty text
// just leaves the field empty.
void type(QWidget* page, const char* name, const QString& text) {
    auto* e = find<QLineEdit>(page, name);
    e->clear();
    QTest::keyClicks(e, text);
}

// A negative row counts from the end: in a table of 361 rows, -1 becomes 360, the totals row. A
// cell without an item reads as an empty string, the same as a blank one.
QString cell(QWidget* page, const char* table, int row, int column) {
    auto* t = find<QTableWidget>(page, table);
    if (row < 0)
        row += t->rowCount();
    return t->item(row, column) ? t->item(row, column)->text() : QString();
}

QString message(QWidget* page) {
    return find<QLabel>(page, "toolMessage")->text();
}

// A host whose every statement fails, as a broken or locked book would.
struct FailingHost : lili::IQueryHost {
    // The text matters: reportShowsTheEngineError expects it word for word at the end of the
    // page's message.
    lili::QueryRows OpenQuery(const QString&) override { throw std::runtime_error("database is locked"); }
};

// A host of the second contract that records what the tools offered and says it was saved.
struct OfferHost : lili::IQueryHost2 {
    // Held by value, so the offers can still be read after the click that made them has returned.
    QList<lili::MonthlyExpenseOffer> offers;
    lili::QueryRows OpenQuery(const QString&) override { return {}; }
    bool OfferMonthlyExpense(const lili::MonthlyExpenseOffer& offer, QWidget*) override {
        offers << offer;
        // True tells the page the expense was saved; the test then looks for 已生成周期记账 in its note.
        return true;
    }
};

} // namespace

// Each test builds its own pages, so no input carries over from one to the next. A slot ending in
// _data feeds its rows to the slot of the same name. Only loanInputProblems shows its page,
// because keyboard focus needs an active window; the others drive widgets that were never shown.
class TestToolsPages : public QObject {
    Q_OBJECT
private slots:
    void loanScheduleWithTotals() {
        LoanPage page;
        type(&page, "loanAmount", QStringLiteral("1000000"));
        type(&page, "loanRate", QStringLiteral("4.9"));
        type(&page, "loanTerm", QStringLiteral("30"));
        QTest::mouseClick(find(&page, "loanCalculate"), Qt::LeftButton);
        QCOMPARE(message(&page), QString());
        // 30 years make 360 monthly payments, and the totals row is the last one.
        QCOMPARE(find<QTableWidget>(&page, "loanSchedule")->rowCount(), 361);
        QCOMPARE(cell(&page, "loanSchedule", 0, 1), QStringLiteral("5,307.27"));
        QCOMPARE(cell(&page, "loanSchedule", -1, 0), QStringLiteral("合计"));
        // 360 times 5,307.27 would be 1,910,617.20, but principal and interest together come to
        // 1,910,615.12. The 2.08 between them is rounding, which the payments cannot all carry
        // equally.
        QCOMPARE(cell(&page, "loanSchedule", -1, 3), QStringLiteral("910,615.12"));
        QVERIFY(find<QLabel>(&page, "toolSummary")->text().contains(QStringLiteral("5,307.27")));

        // months instead of years, equal principal
        find<QComboBox>(&page, "loanTermUnit")->setCurrentIndex(1);
        // The same 30 years given in months, so only the repayment method changes the figures
        // below.
        type(&page, "loanTerm", QStringLiteral("360"));
        QTest::mouseClick(find(&page, "loanEqualPrincipal"), Qt::LeftButton);
        QTest::mouseClick(find(&page, "loanCalculate"), Qt::LeftButton);
        // The first payment is 1,000,000 / 360 = 2,777.78 of principal plus a month's interest,
        // 1,000,000 × 4.9% / 12 = 4,083.33.
        QCOMPARE(cell(&page, "loanSchedule", 0, 1), QStringLiteral("6,861.11"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("还款计划.csv"));
        // An empty string means the file was written.
        QCOMPARE(page.exportCsv(path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A heading line, 360 payments and the totals. The figures in the file carry no thousands
        // separators, unlike the table's, since a comma there would split the column.
        QCOMPARE(lines.size(), 362);
        QCOMPARE(lines.at(1), QStringLiteral("1,6861.11,2777.78,4083.33,997222.22"));
        QCOMPARE(lines.last(), QStringLiteral("合计,1737041.08,1000000.00,737041.08,"));
    }

    // A schedule of equal payments becomes one monthly expense with its count; one whose payments
    // change is refused with the reason, and a program of the first contract shows no button.
    void loanScheduleBecomesRecurring_data() {
        QTest::addColumn<bool>("equalPrincipal");
        QTest::addColumn<QString>("prepay"); // "" none, "short" shorter term, "lower" lower payment
        // In ten-thousandths of a yuan: 5,307.27 is 53072700.
        QTest::addColumn<qint64>("amount");  // 0: nothing offered
        // 0 in a row that does offer something means the count is not fixed here but taken from
        // the schedule on the page.
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("noteHas");
        QTest::newRow("equal installment") << false << "" << qint64(53072700) << 360 << "最后一期";
        QTest::newRow("prepayment shortens the term") << false << "short" << qint64(53072700) << 0 << "提前还款";
        QTest::newRow("equal principal") << true << "" << qint64(0) << 0 << "等额本金";
        QTest::newRow("prepayment lowers the payment") << false << "lower" << qint64(0) << 0 << "减少月供";
    }
    void loanScheduleBecomesRecurring() {
        QFETCH(bool, equalPrincipal);
        QFETCH(QString, prepay);
        QFETCH(qint64, amount);
        QFETCH(int, months);
        QFETCH(QString, noteHas);
        // A page made without a host has nobody to offer an expense to, so the button must not
        // exist at all, rather than be disabled.
        QVERIFY(!LoanPage().findChild<QPushButton*>(QStringLiteral("loanRecurring")));
        // Declared before the page, which holds a pointer to it, so that it is destroyed after the
        // page.
        OfferHost host;
        LoanPage page(&host);
        auto* button = find<QPushButton>(&page, "loanRecurring");
        QVERIFY(!button->isEnabled()); // nothing computed yet
        type(&page, "loanAmount", QStringLiteral("1000000"));
        type(&page, "loanRate", QStringLiteral("4.9"));
        type(&page, "loanTerm", QStringLiteral("30"));
        if (equalPrincipal)
            QTest::mouseClick(find(&page, "loanEqualPrincipal"), Qt::LeftButton);
        if (!prepay.isEmpty()) {
            QTest::mouseClick(find(&page, "loanPrepay"), Qt::LeftButton);
            type(&page, "loanPrepayMonth", QStringLiteral("12"));
            type(&page, "loanPrepayAmount", QStringLiteral("100000"));
            find<QComboBox>(&page, "loanPrepayMode")->setCurrentIndex(prepay == QLatin1String("lower") ? 1 : 0);
        }
        QTest::mouseClick(find(&page, "loanCalculate"), Qt::LeftButton);
        // The button is enabled by any computed schedule, even one that cannot become a recurring
        // expense; the refusal comes on the click, as a note with the reason.
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        const QString note = find<QLabel>(&page, "toolNote")->text();
        if (amount == 0) {
            QVERIFY(host.offers.isEmpty());
            QVERIFY2(note.contains(noteHas), qPrintable(note));
            return;
        }
        QCOMPARE(host.offers.size(), 1);
        const lili::MonthlyExpenseOffer& o = host.offers.first();
        QCOMPARE(o.amount, amount);
        // a shortened term: as many payments as the schedule shows
        const int rows = find<QTableWidget>(&page, "loanSchedule")->rowCount() - 1 - int(!prepay.isEmpty());
        // The table has one row for the totals and, with a prepayment, one more that is not a
        // monthly payment; both are left out of rows.
        QCOMPARE(o.months, months ? months : rows);
        // Guards the line above: rows comes from the page itself, so without this a prepayment
        // that failed to shorten the term could still match.
        QVERIFY2(o.months < 360 || prepay.isEmpty(), qPrintable(QString::number(o.months)));
        QVERIFY2(o.note.contains(noteHas), qPrintable(o.note));
        QVERIFY2(note.contains(QStringLiteral("已生成周期记账")), qPrintable(note));
    }

    void loanInputProblems_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("prepayMonth"); // empty: no prepayment
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("no amount") << ""
                                   << "4.9"
                                   << "30"
                                   << ""
                                   << "loanAmount"
                                   << "请输入贷款金额。";
        QTest::newRow("zero amount") << "0"
                                     << "4.9"
                                     << "30"
                                     << ""
                                     << "loanAmount"
                                     << "贷款金额必须大于零。";
        QTest::newRow("rate too high") << "1000"
                                       << "30"
                                       << "30"
                                       << ""
                                       << "loanRate"
                                       << "年利率不能超过 24%。";
        QTest::newRow("term too long") << "1000"
                                       << "4.9"
                                       << "31"
                                       << ""
                                       << "loanTerm"
                                       << "贷款期限必须在 1 到 30 之间。（单位：年）";
        // One year is 12 payments. The prepayment must leave at least one payment after it, so
        // month 12 is refused and 11 is the last allowed.
        QTest::newRow("prepay after the end") << "1000"
                                              << "4.9"
                                              << "1"
                                              << "12"
                                              << "loanPrepayMonth"
                                              << "提前还款的期数必须在 1 到 11 之间。";
    }
    void loanInputProblems() {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, term);
        QFETCH(QString, prepayMonth);
        QFETCH(QString, field);
        QFETCH(QString, text);
        LoanPage page;
        page.show();
        page.activateWindow();
        // QApplication::focusWidget gives null while no window of the program is active, so the
        // focus check below depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // a result for earlier input, which the refused input must not leave standing
        type(&page, "loanAmount", QStringLiteral("1000"));
        type(&page, "loanRate", QStringLiteral("4.9"));
        type(&page, "loanTerm", QStringLiteral("1"));
        QVERIFY(page.calculate());
        QVERIFY(find(&page, "loanExport")->isEnabled());
        type(&page, "loanAmount", amount);
        type(&page, "loanRate", rate);
        type(&page, "loanTerm", term);
        if (!prepayMonth.isEmpty()) {
            QTest::mouseClick(find(&page, "loanPrepay"), Qt::LeftButton, {}, QPoint(5, 5));
            type(&page, "loanPrepayMonth", prepayMonth);
            type(&page, "loanPrepayAmount", QStringLiteral("100"));
        }
        QVERIFY(!page.calculate());
        QCOMPARE(message(&page), text);
        // Checked on its own first, because the next line dereferences it.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), field);
        // The table, the summary and the export button are checked one by one, since each could
        // keep the earlier result while the others were cleared.
        QCOMPARE(find<QTableWidget>(&page, "loanSchedule")->rowCount(), 0);
        QCOMPARE(find<QLabel>(&page, "toolSummary")->text(), QString());
        QVERIFY(!find(&page, "loanExport")->isEnabled());
    }

    void depositRolledOver() {
        DepositPage page;
        type(&page, "depositAmount", QStringLiteral("50000"));
        QCOMPARE(find<QLineEdit>(&page, "depositRate")->text(), QStringLiteral("1.5")); // one year, suggested
        find<QComboBox>(&page, "depositRollover")->setCurrentIndex(2);
        type(&page, "depositRollovers", QStringLiteral("2"));
        QVERIFY(page.calculate());
        // The first deposit and two rollovers make three periods, then the totals row.
        QCOMPARE(find<QTableWidget>(&page, "depositPeriods")->rowCount(), 4);
        // Interest joins the principal at each rollover: 750.00, then 1.5% of 50,750.00 = 761.25,
        // then 1.5% of 51,511.25 = 772.67. Without compounding it would be 2,250.00.
        QCOMPARE(cell(&page, "depositPeriods", -1, 4), QStringLiteral("2,283.92"));
        // simple rollover: the explanation on its own line, not the error's
        find<QComboBox>(&page, "depositRollover")->setCurrentIndex(1);
        type(&page, "depositRate", QStringLiteral("0"));
        QVERIFY(page.calculate());
        // A rate of zero is valid input and gives zero interest, not an error.
        QCOMPARE(cell(&page, "depositPeriods", -1, 4), QStringLiteral("0.00"));
        auto* note = find<QLabel>(&page, "toolNote");
        QCOMPARE(note->text(), QStringLiteral("本金转存时每期利息到期即支取，已计入本息合计。"));
        // isHidden and not isVisible: the page is never shown, so isVisible would be false for
        // every label in it.
        QVERIFY(!note->isHidden());
        QVERIFY(find<QLabel>(&page, "toolMessage")->isHidden());
        QVERIFY(note->styleSheet() != find<QLabel>(&page, "toolMessage")->styleSheet());
        // the current account asks for days
        find<QComboBox>(&page, "depositTerm")->setCurrentIndex(0);
        // Choosing another term puts in that term's suggested rate, even over the 0 typed above.
        QCOMPARE(find<QLineEdit>(&page, "depositRate")->text(), QStringLiteral("0.35"));
        QVERIFY(!page.calculate());
        QCOMPARE(message(&page), QStringLiteral("请输入存放天数。"));
        QVERIFY(!find<QLabel>(&page, "toolMessage")->isHidden());
        QVERIFY(note->isHidden());
    }

    void taxYear() {
        TaxPage page;
        type(&page, "taxSalary", QStringLiteral("20000"));
        type(&page, "taxInsurance", QStringLiteral("2000"));
        type(&page, "taxChildren", QStringLiteral("2000"));
        type(&page, "taxElderly", QStringLiteral("1000"));
        QVERIFY(page.calculate());
        // Tax is withheld on the running total. Each month adds 20,000 - 2,000 - 3,000 - 5,000
        // basic deduction = 10,000. The first three months pay 3%, 900 in all; in the fourth the
        // total of 40,000 passes 36,000, so 1,080 + 400 = 1,480 is due, less the 900.
        QCOMPARE(cell(&page, "taxMonths", 3, 5), QStringLiteral("580.00"));
        // On the year's 120,000: 36,000 at 3% is 1,080 and 84,000 at 10% is 8,400.
        QCOMPARE(cell(&page, "taxMonths", -1, 5), QStringLiteral("9,480.00"));

        type(&page, "taxMortgage", QStringLiteral("1000"));
        type(&page, "taxRent", QStringLiteral("1500"));
        QVERIFY(!page.calculate());
        QCOMPARE(message(&page), QStringLiteral("住房贷款利息和住房租金不能同时扣除，请只填其中一项。"));
        // The mortgage is still filled in, so this also shows that a negative rent is reported as
        // such and not as the conflict above.
        type(&page, "taxRent", QStringLiteral("-1"));
        QVERIFY(!page.calculate());
        QCOMPARE(message(&page), QStringLiteral("住房租金不能是负数。"));
        // One fen over the salary. The rent is still -1, so the insurance must be the problem
        // reported first.
        type(&page, "taxInsurance", QStringLiteral("20000.01"));
        QVERIFY(!page.calculate());
        QCOMPARE(message(&page), QStringLiteral("三险一金不能超过税前工资。"));
    }

    void reportTablesAndPdf() {
        ReportFixture f;
        shell::QueryHost host(f.t.db());
        ReportPage page(&host);
        page.resize(813, 487);
        find<QComboBox>(&page, "reportKind")->setCurrentIndex(1);
        find<QSpinBox>(&page, "reportYear")->setValue(2025);
        find<QSpinBox>(&page, "reportMonth")->setValue(3);
        QTest::mouseClick(find(&page, "reportRun"), Qt::LeftButton);
        QCOMPARE(cell(&page, "reportOverview", 0, 1), QStringLiteral("9,235.06"));
        QCOMPARE(cell(&page, "reportOverview", 0, 2), QStringLiteral("7,000.00"));
        // The change from column 2 to column 1: 2,235.06 / 7,000.00 is 31.9%.
        QCOMPARE(cell(&page, "reportOverview", 0, 4), QStringLiteral("+31.9%"));
        QCOMPARE(find<QTableWidget>(&page, "reportOverview")->horizontalHeaderItem(1)->text(),
                 QStringLiteral("2025年3月"));
        QCOMPARE(cell(&page, "reportMembers", -1, 4), QStringLiteral("157.85"));
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("reportTrend")));
        QTemporaryDir dir;
        QCOMPARE(page.savePdf(dir.filePath(QStringLiteral("r.pdf"))), QString());
        // Only a rough sign that the pages have content; the exact size is not something to
        // compare.
        QVERIFY(QFile(dir.filePath(QStringLiteral("r.pdf"))).size() > 10000);
    }

    void reportShowsTheEngineError() {
        FailingHost host;
        ReportPage page(&host);
        QVERIFY(!page.run());
        QCOMPARE(page.message(), QStringLiteral("无法读取账本：database is locked"));
        // After a failed run there must be no report object left to show or save.
        QVERIFY(!page.report());
    }
};

QTEST_MAIN(TestToolsPages)
#include "test_toolspages.moc"
