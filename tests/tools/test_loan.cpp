// Loan schedules against figures worked out independently with exact fractions (Python's
// fractions module, the same rounding rule: cents, half away from zero).
#include "calc/loan.h"

#include <QTest>

using namespace tools;
using store::Money;

namespace {
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// The loan shared by the larger tests. It has no prepayment until the caller sets one.
LoanTerms mortgage(LoanMethod method) {
    LoanTerms t;
    t.principal = Money::fromYuan(1'000'000);
    t.rateMillionths = 49000; // 4.9%
    t.months = 360;
    t.method = method;
    return t;
}

// Every schedule must repay exactly the principal, and each row must add up.
void checkConsistent(const LoanSchedule& s, Money principal) {
    QCOMPARE(s.totalPrincipal, principal);
    QCOMPARE(s.totalPayment, s.totalPrincipal + s.totalInterest);
    // On failure this returns from the helper, so last() below is not called on an empty list.
    QVERIFY(!s.rows.isEmpty());
    QCOMPARE(s.rows.last().remaining, Money());
    Money remaining = principal;
    for (const LoanRow& r : s.rows) {
        // Rebuilds the balance from the principal parts alone, independently of the stored one. In
        // the 30-year installment loan the first row is 5,307.27 = 1,223.94 + 4,083.33, leaving
        // 998,776.06.
        QCOMPARE(r.payment, r.principal + r.interest);
        remaining -= r.principal;
        QCOMPARE(r.remaining, remaining);
        // A negative part would mean that the debt grows.
        QVERIFY(r.principal >= Money());
    }
}
} // namespace

class TestLoan : public QObject {
    Q_OBJECT
private slots:
    void equalInstallmentThirtyYears() {
        const LoanSchedule s = loanSchedule(mortgage(LoanMethod::EqualInstallment));
        checkConsistent(s, Money::fromYuan(1'000'000));
        QCOMPARE(s.rows.size(), 360);
        QCOMPARE(s.rows.first().payment, m("5307.27"));
        // One month's interest on the full loan: 1,000,000 × 4.9% / 12.
        QCOMPARE(s.rows.first().interest, m("4083.33"));
        // Month 359, the last one with the regular payment.
        QCOMPARE(s.rows.at(358).payment, m("5307.27"));
        QCOMPARE(s.rows.last().payment, m("5305.19")); // the last month absorbs the rounding
        // 359 × 5,307.27 + 5,305.19 - 1,000,000. Interest is the sum of the rounded rows, not a
        // figure rounded once at the end.
        QCOMPARE(s.totalInterest, m("910615.12"));
    }

    void equalPrincipalThirtyYears() {
        const LoanSchedule s = loanSchedule(mortgage(LoanMethod::EqualPrincipal));
        checkConsistent(s, Money::fromYuan(1'000'000));
        QCOMPARE(s.rows.size(), 360);
        // 1,000,000 / 360 = 2,777.78 of principal plus 4,083.33 of interest. The principal part
        // stays level while the interest falls with the balance.
        QCOMPARE(s.rows.first().payment, m("6861.11"));
        QCOMPARE(s.rows.first().principal, m("2777.78"));
        QCOMPARE(s.rows.at(1).payment, m("6849.77")); // 2777.78 + 997222.22 × 4.9% / 12
        QCOMPARE(s.totalInterest, m("737041.08"));
    }

    void paymentFormula_data() {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("payment");
        // 12% a year is 1% a month: 1,200 + 12.
        QTest::newRow("one month: principal and a month's interest") << "1200" << qint64(120000) << 1 << "1212.00";
        // The annuity formula divides by (1 + i)^n - 1, which is zero here, so a zero rate needs
        // its own path.
        QTest::newRow("no interest: even parts") << "1000" << qint64(0) << 3 << "333.33";
        QTest::newRow("twelve months at 6%") << "10000" << qint64(60000) << 12 << "860.66";
        // At 2% a month the interest alone is 2,000, so just 1.60 of the first payment repays
        // principal. The growth factor 1.02^360 is above 1,200, which strains the precision of the
        // formula.
        QTest::newRow("at the rate limit, 30 years") << "100000" << qint64(240000) << 360 << "2001.60";
    }
    void paymentFormula() {
        QFETCH(QString, principal);
        QFETCH(qint64, rate);
        QFETCH(int, months);
        QFETCH(QString, payment);
        QCOMPARE(equalInstallmentPayment(*Money::parse(principal), rate, months), *Money::parse(payment));
    }

    // Leaves the rate and the method at their defaults, so it also relies on the default rate
    // being zero.
    void zeroRateRepaysThePrincipalOnly() {
        LoanTerms t;
        t.principal = Money::fromYuan(1000);
        t.months = 3;
        const LoanSchedule s = loanSchedule(t);
        checkConsistent(s, t.principal);
        QCOMPARE(s.totalInterest, Money());
        // 1,000 - 2 × 333.33: the last payment takes up the missing cent.
        QCOMPARE(s.rows.last().payment, m("333.34"));
    }

    void prepaymentShortensOrLowers_data() {
        // Method and mode are enum values cast below. Method 0 is equal installments and 1 equal
        // principal; mode 0 shortens the loan and 1 lowers the payment.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("months");        // regular payments made
        QTest::addColumn<QString>("payment13"); // the first payment after the prepayment
        QTest::addColumn<QString>("interest");
        // 1,000,000 at 4.9% over 360 months, 200,000 extra after month 12
        QTest::newRow("installment, shorter") << 0 << 0 << 240 << "5307.27"
                                              << "469985.48";
        QTest::newRow("installment, lower") << 0 << 1 << 360 << "4229.63"
                                            << "735595.32";
        // After 12 months and the prepayment 766,666.64 is left. At 2,777.78 a month that takes
        // 276 more payments, 288 in all, and payment 13 is 2,777.78 + 3,130.56 interest.
        QTest::newRow("principal, shorter") << 1 << 0 << 288 << "5908.34"
                                            << "481832.97";
        // The same 766,666.64 spread over the remaining 348 months is 2,203.07 of principal a
        // month, plus 3,130.56 interest.
        QTest::newRow("principal, lower") << 1 << 1 << 360 << "5333.63"
                                          << "594532.11";
    }
    void prepaymentShortensOrLowers() {
        QFETCH(int, method);
        QFETCH(int, mode);
        QFETCH(int, months);
        QFETCH(QString, payment13);
        QFETCH(QString, interest);
        LoanTerms t = mortgage(static_cast<LoanMethod>(method));
        t.prepayment = Prepayment{12, Money::fromYuan(200'000), static_cast<PrepayMode>(mode)};
        const LoanSchedule s = loanSchedule(t);
        checkConsistent(s, t.principal);
        QCOMPARE(s.months, months);
        // The prepayment is a row of its own after the twelve regular ones at indexes 0 to 11.
        // From there on a row's index equals its month, where before it was one less; s.months
        // does not count this row.
        QVERIFY(s.rows.at(12).prepayment);
        QCOMPARE(s.rows.at(12).payment, Money::fromYuan(200'000));
        // The extra sum goes wholly to principal.
        QCOMPARE(s.rows.at(12).interest, Money());
        QCOMPARE(s.rows.at(13).month, 13);
        QCOMPARE(s.rows.at(13).payment, *Money::parse(payment13));
        QCOMPARE(s.totalInterest, *Money::parse(interest));
    }

    void prepaymentOfMoreThanIsLeftEndsTheLoan() {
        LoanTerms t = mortgage(LoanMethod::EqualInstallment);
        t.prepayment = Prepayment{1, Money::fromYuan(5'000'000), PrepayMode::LowerPayment};
        const LoanSchedule s = loanSchedule(t);
        checkConsistent(s, t.principal);
        // One regular payment and the prepayment, which is cut down to the 998,776.06 still owed.
        // No empty months may follow, even though the mode keeps the term.
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows.last().payment, t.principal - s.rows.first().principal);
    }
};

QTEST_GUILESS_MAIN(TestLoan)
#include "test_loan.moc"
