/*
 * Checks deposit interest against figures worked out by hand, for fixed terms that are paid out,
 * rolled over or compounded, and for a current account counted in days. Each test fills a
 * DepositInput, calls depositInterest() and compares totals, periods or dates. The input names its
 * term by an index into depositTerms(), so the tests look the index up by length in months and do
 * not depend on the order of that table.
 */
#include "calc/deposit.h"

#include <QTest>

using namespace tools;
using store::Money;

namespace {
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}
// Gives the position of the term with this many months, or -1 when the table has none. Zero months
// finds the current account.
int termIndex(int months) {
    for (int i = 0; i < depositTerms().size(); ++i)
        if (depositTerms().at(i).months == months)
            return i;
    return -1;
}
} // namespace

class TestDeposit : public QObject {
    Q_OBJECT
private slots:
    void interest_data() {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<int>("months");
        // Cast to Rollover below: 0 ends after one term, 1 rolls the principal alone, 2 rolls the
        // principal with its interest.
        QTest::addColumn<int>("rollover");
        QTest::addColumn<int>("rollovers");
        QTest::addColumn<QString>("interest");
        QTest::addColumn<QString>("paidOut");
        // 50,000 × 1.5% = 750 a year
        QTest::newRow("one year, withdrawn") << "50000" << qint64(15000) << 12 << 0 << 5 << "750"
                                             << "50750";
        // Two rollovers make three terms, each earning 750 on the same 50,000.
        QTest::newRow("three years, principal rolled") << "50000" << qint64(15000) << 12 << 1 << 2 << "2250"
                                                       << "52250";
        // 750 + 50,750 × 1.5% = 761.25 + 51,511.25 × 1.5% = 772.66875 -> 772.67
        QTest::newRow("three years, compound") << "50000" << qint64(15000) << 12 << 2 << 2 << "2283.92"
                                               << "52283.92";
        // 10,000 × 1.1% × 3/12 = 27.50.
        QTest::newRow("three months") << "10000" << qint64(11000) << 3 << 0 << 0 << "27.5"
                                      << "10027.5";
        // 12,345.67 × 2.75% × 5 = 1,697.52963 -> 1,697.53
        QTest::newRow("five years, cents rounded") << "12345.67" << qint64(27500) << 60 << 0 << 0 << "1697.53"
                                                   << "14043.2";
    }
    void interest() {
        QFETCH(QString, principal);
        QFETCH(qint64, rate);
        QFETCH(int, months);
        QFETCH(int, rollover);
        QFETCH(int, rollovers);
        QFETCH(QString, interest);
        QFETCH(QString, paidOut);
        DepositInput in;
        in.principal = *Money::parse(principal);
        in.rateMillionths = rate;
        in.termIndex = termIndex(months);
        in.start = QDate(2025, 3, 1);
        in.rollover = static_cast<Rollover>(rollover);
        in.rollovers = rollovers;
        const DepositResult r = depositInterest(in);
        QCOMPARE(r.totalInterest, *Money::parse(interest));
        QCOMPARE(r.finalAmount, *Money::parse(paidOut));
        // Without rollover the number of rollovers is ignored: the first row passes 5 and still
        // has one period. Otherwise the first term is counted on top, so 2 rollovers give 3
        // periods.
        QCOMPARE(r.periods.size(), rollover == 0 ? 1 : 1 + rollovers);
        QCOMPARE(r.endDate, in.start.addMonths(months * r.periods.size()));
    }

    void currentAccountCountsDaysOver360() {
        DepositInput in;
        in.principal = Money::fromYuan(10000);
        in.rateMillionths = 3500; // 0.35%
        in.termIndex = termIndex(0);
        // The length of a current deposit comes from this field, as its term has zero months.
        in.currentDays = 90;
        in.start = QDate(2025, 1, 1);
        const DepositResult r = depositInterest(in);
        // 10,000 × 0.35% × 90/360 = 8.75; a year of 365 days would give 8.63.
        QCOMPARE(r.totalInterest, m("8.75"));
        // The end date counts real days: 31 + 28 + 31 = 90 leads from 1 January to 1 April.
        QCOMPARE(r.endDate, QDate(2025, 4, 1));
    }

    // Each term must end a multiple of three months after the original start, not three months
    // after the previous end. 30 November plus three months is cut to 28 February, but plus six is
    // 30 May; stepping on from February would give 28 May.
    void rolledTermsKeepTheMonthEnd() {
        DepositInput in;
        in.principal = Money::fromYuan(1000);
        in.rateMillionths = 11000;
        in.termIndex = termIndex(3);
        in.start = QDate(2024, 11, 30);
        in.rollover = Rollover::WithInterest;
        in.rollovers = 2;
        const DepositResult r = depositInterest(in);
        QCOMPARE(r.periods.at(0).to, QDate(2025, 2, 28));
        QCOMPARE(r.periods.at(1).from, QDate(2025, 2, 28));
        QCOMPARE(r.periods.at(1).to, QDate(2025, 5, 30)); // not the 28th carried on
        QCOMPARE(r.periods.at(2).to, QDate(2025, 8, 30));
    }
};

QTEST_GUILESS_MAIN(TestDeposit)
#include "test_deposit.moc"
