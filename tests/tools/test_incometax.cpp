/*
 * Checks the yearly tax brackets and the monthly withholding that rests on them. bracketFor() and
 * cumulativeTax() are tested at the edges of the table first, then withholdingYear() is compared
 * with a worked example. The last test ties the two together: twelve months of withholding must
 * add up to exactly the tax on the year's taxable sum, rounding included.
 */
#include "calc/incometax.h"

#include <QTest>

using namespace tools;
using store::Money;

// Lets Money be a column type for addColumn and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(store::Money)

namespace {
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}
} // namespace

class TestIncomeTax : public QObject {
    Q_OBJECT
private slots:
    // Each edge of the yearly table, and one cent above it: the tax is continuous there.
    void bracketEdges_data() {
        QTest::addColumn<Money>("taxable");
        QTest::addColumn<int>("rate");
        QTest::addColumn<Money>("tax");
        // With nothing to tax, the lowest rate is still the one reported.
        QTest::newRow("nothing") << Money() << 3 << Money();
        QTest::newRow("one yuan") << m("1") << 3 << m("0.03");
        const struct {
            // The tax on the whole sum up to the edge: 36,000 × 3% = 1,080, then 1,080 + 108,000 ×
            // 10% = 11,880 at 144,000.
            qint64 edge;
            int below, above;
            const char* tax;
        } edges[] = {{36000, 3, 10, "1080"},    {144000, 10, 20, "11880"},  {300000, 20, 25, "43080"},
                     {420000, 25, 30, "73080"}, {660000, 30, 35, "145080"}, {960000, 35, 45, "250080"}};
        for (const auto& e : edges) {
            // An edge belongs to the bracket below it, so exactly 36,000 is still at 3%.
            QTest::addRow("%lld", e.edge) << Money::fromYuan(e.edge) << e.below << m(e.tax);
            // one cent more at the higher rate: a fraction of a cent more, rounded away
            QTest::addRow("%lld.01", e.edge) << Money::fromYuan(e.edge) + m("0.01") << e.above << m(e.tax);
        }
        // 250,080 + 40,000 × 45% = 268,080.
        QTest::newRow("top bracket") << Money::fromYuan(1'000'000) << 45 << m("268080");
    }
    void bracketEdges() {
        QFETCH(Money, taxable);
        QFETCH(int, rate);
        QFETCH(Money, tax);
        QCOMPARE(bracketFor(taxable).ratePercent, rate);
        QCOMPARE(cumulativeTax(taxable), tax);
    }

    void withholdingClimbsThroughTheBrackets() {
        // 20,000 a month, 2,000 insurance, 3,000 additional: 10,000 taxable a month
        const TaxYear y = withholdingYear({Money::fromYuan(20000), Money::fromYuan(2000), Money::fromYuan(3000), {}});
        QCOMPARE(y.months.size(), 12);
        // A month's tax is the tax on the taxable sum so far, less what was already withheld.
        // Month 3 reaches 30,000 with 900 withheld; month 4 reaches 40,000, whose tax is 1,080 +
        // 400 = 1,480, so 580 is due.
        const qint64 expected[] = {300, 300, 300, 580, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
        for (int i = 0; i < 12; ++i)
            QCOMPARE(y.months[i].withheld, Money::fromYuan(expected[i]));
        QCOMPARE(y.months[3].ratePercent, 10);
        QCOMPARE(y.totalWithheld, Money::fromYuan(9480)); // the year's tax on 120,000
        // 20,000 - 2,000 - 300. The additional deduction of 3,000 lowers the tax but is not taken
        // from the pay.
        QCOMPARE(y.months[0].net, Money::fromYuan(17700));
        QCOMPARE(y.totalNet, Money::fromYuan(12 * 18000 - 9480));
    }

    void yearTotalIsTheTaxOfTheYear_data() {
        QTest::addColumn<Money>("salary");
        QTest::addColumn<Money>("deductions");
        QTest::newRow("below the threshold") << m("4999.99") << Money();
        QTest::newRow("just above") << m("5000.01") << Money();
        QTest::newRow("cents everywhere") << m("12345.67") << m("1234.56");
        QTest::newRow("top bracket") << Money::fromYuan(100000) << Money();
    }
    void yearTotalIsTheTaxOfTheYear() {
        QFETCH(Money, salary);
        QFETCH(Money, deductions);
        const TaxYear y = withholdingYear({salary, deductions, {}, {}});
        // Can be negative: a salary of 4,999.99 falls a cent short each month, which makes -0.12
        // for the year.
        Money yearly;
        for (int i = 0; i < 12; ++i)
            yearly += salary - deductions - Money::fromYuan(5000);
        // Holds to the cent only if rounding does not pile up. At 6,111.11 taxable a month, 3% is
        // 183.3333, and twelve separately rounded months would drift from the tax on the yearly
        // sum.
        QCOMPARE(y.totalWithheld, cumulativeTax(yearly));
        // No month may give tax back.
        for (const TaxMonth& t : y.months)
            QVERIFY(t.withheld >= Money());
    }
};

QTEST_GUILESS_MAIN(TestIncomeTax)
#include "test_incometax.moc"
