#pragma once

#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>

// Deposit interest, exact to the cent.
//
// A fixed term earns principal × yearly rate × months / 12; a current account earns
// principal × yearly rate × days / 360, the banks' day count for it. Each period's interest is
// rounded to the cent half away from zero. Rolled over, a fixed deposit starts a new term on its
// maturity day, either with the principal only (the interest is paid out: simple interest) or
// with principal and interest (compound interest).
namespace tools {

struct DepositTerm {
    const char* name; // as the user picks it
    int months;       // 0 for the current account
    qint64 usualRate; // suggested yearly rate in millionths, editable
};

// 活期, then the fixed terms from three months to five years.
const QList<DepositTerm>& depositTerms();

enum class Rollover { None, PrincipalOnly, WithInterest };

struct DepositInput {
    store::Money principal;
    qint64 rateMillionths = 0;
    int termIndex = 0;   // into depositTerms()
    int currentDays = 0; // days held, for the current account
    QDate start;
    Rollover rollover = Rollover::None;
    int rollovers = 0; // further terms after the first
};

struct DepositPeriod {
    int index = 0; // 1-based
    QDate from, to;
    store::Money principal, interest, total;
};

struct DepositResult {
    QList<DepositPeriod> periods;
    store::Money totalInterest;
    store::Money finalAmount; // what is paid out at the end, interest paid earlier included
    QDate endDate;
};

inline constexpr int MaxRollovers = 20;
inline constexpr int MaxCurrentDays = 36500;

DepositResult depositInterest(const DepositInput& in);

} // namespace tools
