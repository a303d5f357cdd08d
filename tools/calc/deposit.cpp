/*
 * Works out what a deposit earns as a list of periods and then sums them. The term picked by index
 * decides the path: zero months gives a single period counted in days, any other term gives one
 * period for the first term plus one per rollover. The totals add up the already rounded interest,
 * so they agree with the periods to the cent.
 */
#include "deposit.h"

#include "amounts.h"

namespace tools {

using store::Money;

// Callers select a term by its position here, so reordering the list changes what a given
// termIndex means.
const QList<DepositTerm>& depositTerms() {
    // The central bank's benchmark rates since October 2015; banks quote their own around them.
    static const QList<DepositTerm> terms{
        {"活期", 0, 3500},   {"三个月", 3, 11000}, {"六个月", 6, 13000}, {"一年", 12, 15000},
        {"二年", 24, 21000}, {"三年", 36, 27500},  {"五年", 60, 27500},
    };
    return terms;
}

DepositResult depositInterest(const DepositInput& in) {
    DepositResult r;
    if (in.termIndex < 0 || in.termIndex >= depositTerms().size() || !in.start.isValid())
        return r;
    const DepositTerm& term = depositTerms().at(in.termIndex);
    const __int128 rate = in.rateMillionths;
    if (term.months == 0) {
        // 10,000 yuan at 0.35% for 90 days: 10,000 × 0.0035 × 90 / 360 = 8.75.
        const Money interest =
            roundToCent(__int128(in.principal.units()) * rate * in.currentDays, __int128(360) * 1'000'000);
        r.periods << DepositPeriod{
            1, in.start, in.start.addDays(in.currentDays), in.principal, interest, in.principal + interest};
    } else {
        const int count = in.rollover == Rollover::None ? 1 : 1 + in.rollovers;
        Money principal = in.principal;
        for (int i = 0; i < count; ++i) {
            const Money interest =
                roundToCent(__int128(principal.units()) * rate * term.months, __int128(12) * 1'000'000);
            // counted from the first day so that month ends do not drift (31 Jan -> 30 Apr -> 31 Jul)
            r.periods << DepositPeriod{i + 1,
                                       in.start.addMonths(term.months * i),
                                       in.start.addMonths(term.months * (i + 1)),
                                       principal,
                                       interest,
                                       principal + interest};
            // Two one-year terms on 10,000 at 1.5% earn 150.00 and then, on 10,150, 152.25; with
            // the principal only, both earn 150.00.
            if (in.rollover == Rollover::WithInterest)
                principal += interest;
        }
    }
    for (const auto& p : r.periods)
        r.totalInterest += p.interest;
    r.finalAmount = in.principal + r.totalInterest;
    r.endDate = r.periods.last().to;
    return r;
}

} // namespace tools
