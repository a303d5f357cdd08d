/*
 * Computes a year of wage tax from one set of monthly figures repeated twelve times.
 * withholdingYear keeps running sums of income and deductions, has cumulativeTax tax the
 * difference, and withholds what earlier months have not yet covered. The bracket lookup is
 * shared, so the rate reported for a month is the one its tax was computed with.
 */
#include "incometax.h"

#include "amounts.h"

namespace tools {

using store::Money;

const std::array<TaxBracket, 7>& taxBrackets() {
    static const std::array<TaxBracket, 7> table{{
        {Money::fromYuan(36000), 3, Money()},
        {Money::fromYuan(144000), 10, Money::fromYuan(2520)},
        {Money::fromYuan(300000), 20, Money::fromYuan(16920)},
        {Money::fromYuan(420000), 25, Money::fromYuan(31920)},
        {Money::fromYuan(660000), 30, Money::fromYuan(52920)},
        {Money::fromYuan(960000), 35, Money::fromYuan(85920)},
        {Money(), 45, Money::fromYuan(181920)},
    }};
    return table;
}

const TaxBracket& bracketFor(Money taxable) {
    const auto& table = taxBrackets();
    // The first limit not exceeded wins, so the table must stay ascending with the zero limit
    // last; exactly 36,000 is still taxed at 3%.
    for (const auto& b : table)
        if (b.upTo.isZero() || taxable <= b.upTo)
            return b;
    return table.back();
}

Money cumulativeTax(Money taxable) {
    if (taxable <= Money())
        return Money();
    const TaxBracket& b = bracketFor(taxable);
    // Both terms are scaled by 100 so that rounding happens once. 40,000 falls under 10%: 4,000 -
    // 2,520 = 1,480, the same as 3% of 36,000 plus 10% of 4,000.
    const __int128 units = __int128(taxable.units()) * b.ratePercent - __int128(b.quickDeduction.units()) * 100;
    return roundToCent(units, 100);
}

TaxYear withholdingYear(const TaxInput& in) {
    TaxYear y;
    const Money monthlyDeductions =
        Money::fromYuan(MonthlyBasicDeductionYuan) + in.insurance + in.additional + in.other;
    Money income, deductions, withheldSoFar;
    for (int m = 1; m <= 12; ++m) {
        income += in.salary;
        deductions += monthlyDeductions;
        TaxMonth t;
        t.month = m;
        t.income = income;
        t.deductions = deductions;
        t.taxable = income > deductions ? income - deductions : Money();
        const TaxBracket& b = bracketFor(t.taxable);
        t.ratePercent = b.ratePercent;
        t.quickDeduction = b.quickDeduction;
        t.tax = cumulativeTax(t.taxable);
        // With a salary of 20,000 and only the basic deduction, the first months withhold 450, 450
        // and 1,080, because the cumulative 45,000 of March reaches the 10% bracket.
        t.withheld = t.tax > withheldSoFar ? t.tax - withheldSoFar : Money();
        withheldSoFar += t.withheld;
        // The additional and other deductions lower the taxable income only; they are not taken
        // out of the pay.
        t.net = in.salary - in.insurance - t.withheld;
        y.months << t;
        y.totalWithheld += t.withheld;
        y.totalNet += t.net;
    }
    return y;
}

} // namespace tools
