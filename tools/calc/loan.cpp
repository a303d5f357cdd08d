/*
 * Builds a repayment schedule month by month in whole cents. loanSchedule rejects an empty loan
 * and hands the terms to a Builder, which fixes the payment (or the principal part) up front, then
 * splits each month into interest and principal until nothing remains. A prepayment adds a row of
 * its own and either recomputes the fixed amount or lets the old one run until the debt is gone.
 * The growth factor behind the equal installment is computed in integer fixed point, so no
 * floating point is involved.
 */
#include "loan.h"

#include "amounts.h"

namespace tools {

namespace {

using store::Money;

// Fixed point with fifteen decimals for (1 + r)^n: 360 months at 2% a month stay below 1.3e4, so
// every product of two such numbers fits in 128 bits.
constexpr __int128 One = 1'000'000'000'000'000;
constexpr __int128 MonthsPerYearMillionths = 12'000'000;

__int128 mul(__int128 a, __int128 b) {
    // The raw product carries the factor One twice; one division brings it back to fifteen
    // decimals.
    return store::divRound(a * b, One);
}

__int128 power(__int128 base, int n) {
    __int128 result = One;
    while (n > 0) {
        // Squares the base once per binary digit of n and multiplies in those whose digit is set:
        // n = 5 uses base^1 and base^4.
        if (n & 1)
            result = mul(result, base);
        base = mul(base, base);
        n >>= 1;
    }
    return result;
}

Money monthInterest(Money remaining, qint64 rate) {
    return roundToCent(static_cast<__int128>(remaining.units()) * rate, MonthsPerYearMillionths);
}

Money evenPrincipal(Money remaining, int months) {
    return roundToCent(remaining.units(), months);
}

// Meant for a single run(), which uses up remaining_. It holds the terms by reference, so they
// must outlive it.
class Builder {
public:
    explicit Builder(const LoanTerms& t) : t_(t), remaining_(t.principal) {}

    LoanSchedule run() {
        const bool installment = t_.method == LoanMethod::EqualInstallment;
        int plannedMonths = t_.months;
        Money fixed = installment ? equalInstallmentPayment(remaining_, t_.rateMillionths, plannedMonths)
                                  : evenPrincipal(remaining_, plannedMonths);
        bool keepFixed = false; // after a prepayment that shortens the term
        for (int month = 1; remaining_ > Money() && (keepFixed || month <= plannedMonths); ++month) {
            const Money interest = monthInterest(remaining_, t_.rateMillionths);
            Money principal = installment ? fixed - interest : fixed;
            // The last row takes all that remains, which absorbs the rounding: 100,000 in three
            // even parts repays 33,333.33 twice and then 33,333.34. With keepFixed the planned end
            // no longer counts, only the principal running out.
            const bool last = (!keepFixed && month == plannedMonths) || principal >= remaining_;
            if (last)
                principal = remaining_;
            add(LoanRow{month, false, principal + interest, principal, interest, remaining_ - principal});
            s_.months = month;
            if (last)
                break;
            const auto& p = t_.prepayment;
            if (p && p->afterMonth == month) {
                // remaining_ was already reduced by add() for the regular payment, so the cap
                // applies to the debt after it.
                const Money extra = p->amount < remaining_ ? p->amount : remaining_;
                add(LoanRow{month, true, extra, extra, Money(), remaining_ - extra});
                if (p->mode == PrepayMode::LowerPayment) {
                    // At least one month is left here, since the planned last month has left the
                    // loop above. A 12-month loan prepaid after month 4 is spread over 8.
                    const int left = plannedMonths - month;
                    fixed = installment ? equalInstallmentPayment(remaining_, t_.rateMillionths, left)
                                        : evenPrincipal(remaining_, left);
                } else {
                    keepFixed = true;
                }
            }
        }
        return s_;
    }

private:
    void add(const LoanRow& row) {
        s_.rows << row;
        s_.totalPayment += row.payment;
        s_.totalPrincipal += row.principal;
        s_.totalInterest += row.interest;
        remaining_ = row.remaining;
    }

    const LoanTerms& t_;
    Money remaining_;
    LoanSchedule s_;
};

} // namespace

Money equalInstallmentPayment(Money principal, qint64 rateMillionths, int months) {
    if (months <= 0 || principal.isZero())
        return Money();
    if (rateMillionths == 0)
        return roundToCent(principal.units(), months);
    // P * r * f / (f - 1) with f = (1 + r)^n
    const __int128 r = store::divRound(rateMillionths * One, MonthsPerYearMillionths);
    const __int128 f = power(One + r, months);
    // The zero rate was handled above because f would equal One and this would divide by zero. The
    // ratio keeps its fifteen decimals until the final rounding to the cent.
    const __int128 ratio = store::divRound(r * f, f - One);
    return roundToCent(static_cast<__int128>(principal.units()) * ratio, One);
}

LoanSchedule loanSchedule(const LoanTerms& terms) {
    if (terms.months <= 0 || terms.principal <= Money())
        return {};
    return Builder(terms).run();
}

} // namespace tools
