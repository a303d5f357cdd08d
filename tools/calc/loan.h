#pragma once

#include "store/money.h"

#include <QList>
#include <optional>

// Loan repayment schedules, exact to the cent.
//
// Rounding: each month's interest is the remaining principal times the yearly rate / 12, rounded
// to the cent half away from zero. The equal-installment payment is rounded to the cent the same
// way; principal = payment - interest. The last month repays whatever principal remains, so its
// payment differs from the others by the accumulated rounding. Equal principal repays the
// principal / months rounded to the cent each month, the remainder in the last month.
namespace tools {

enum class LoanMethod { EqualInstallment, EqualPrincipal };
enum class PrepayMode { ShortenTerm, LowerPayment };

struct Prepayment {
    int afterMonth = 0;  // paid together with this month's payment, 1-based
    store::Money amount; // more than the remaining principal repays it all
    PrepayMode mode = PrepayMode::ShortenTerm;
};

struct LoanTerms {
    store::Money principal;
    qint64 rateMillionths = 0; // yearly rate as a fraction: 4.9% -> 49000
    int months = 0;
    LoanMethod method = LoanMethod::EqualInstallment;
    std::optional<Prepayment> prepayment;
};

struct LoanRow {
    int month = 0;
    bool prepayment = false; // the extra row of a prepayment, after that month's payment
    store::Money payment, principal, interest, remaining;
};

struct LoanSchedule {
    QList<LoanRow> rows;
    store::Money totalPayment, totalPrincipal, totalInterest;
    int months = 0; // regular payments made
};

// Limits the calculation is exact for.
inline constexpr int MaxLoanMonths = 360;
inline constexpr int MaxLoanRatePercent = 24;

// The rounded equal-installment payment of `principal` over `months` at the yearly rate.
store::Money equalInstallmentPayment(store::Money principal, qint64 rateMillionths, int months);

LoanSchedule loanSchedule(const LoanTerms& terms);

} // namespace tools
