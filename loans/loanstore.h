#pragma once

#include "loandirection.h"

#include "store/sqltext.h"
#include "store/database.h"
#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The statements of the loan register. Every function takes the database and typed values; table
// names come only from the direction's traits, everything typed is bound.
namespace loans {

// What the loan dialog writes.
struct LoanInput {
    QDate date;
    qint64 accountId = 0;
    store::Money amount;
    QDate expectedDate;
    QString counterpart;
    qint64 memberId = 0;
    QString note;
};

struct Loan : LoanInput {
    qint64 id = 0;
    store::Money repaid;
    store::Money remaining; // as stored
};

// Which loans a page lists: days from..to (both included) and, when not empty, a keyword that
// the member's name, the account's name, the note and the other party, joined in this order,
// contain literally.
using LoanFilter = store::DayRangeSearch;

// The loans of the filter, newest first, with every column of the loan table, the remaining
// amount computed from the amount and what was repaid (j_yuMoney), and the member's (s_name) and
// account's (z_name) names. Loans whose member or account no longer exists are left out.
store::Statement searchLoans(store::Database& db, LoanDirection dir, const LoanFilter& filter);
// The sum of the computed remaining amount over the same loans.
store::Money sumRemaining(store::Database& db, LoanDirection dir, const LoanFilter& filter);

// Loans with an expected day on or before `limit` and money still owed (id, j_jiege, owed,
// j_shoudate), in no order: what the reminders look at. The engine's sort of hundreds of overdue
// loans cost more than the reminders' own sort of their days.
store::Statement loansDueBy(store::Database& db, LoanDirection dir, const QDate& limit);

std::optional<Loan> readLoan(store::Database& db, LoanDirection dir, qint64 id);
// A new loan has repaid nothing: its stored remaining amount is its amount.
qint64 insertLoan(store::Database& db, LoanDirection dir, const LoanInput& loan);
// Keeps what was repaid and stores the remaining amount for the new amount. Throws DbError when
// the loan no longer exists.
void updateLoan(store::Database& db, LoanDirection dir, qint64 id, const LoanInput& loan);
bool loanHasRepayments(store::Database& db, LoanDirection dir, qint64 loanId);
// Deletes a loan that has no repayments; false (and nothing deleted) when it has some.
bool deleteLoan(store::Database& db, LoanDirection dir, qint64 id);

// Brings one loan's repaid amount (the sum of its repayments, 0 without any) and its stored
// remaining amount up to date, as one transaction.
void RecalcLoanRepaid(store::Database& db, LoanDirection dir, qint64 loanId);

// What the repayment dialog writes.
struct RepaymentInput {
    qint64 loanId = 0;
    QDate date;
    qint64 accountId = 0;
    store::Money amount;
    QString payer;
    QString note;
};

struct Repayment : RepaymentInput {
    qint64 id = 0;
};

// The repayments of one loan with the account's name (z_name, empty when the account is gone).
store::Statement listRepayments(store::Database& db, LoanDirection dir, qint64 loanId);
std::optional<Repayment> readRepayment(store::Database& db, LoanDirection dir, qint64 id);
// Insert and update keep the loan's repaid and remaining amounts right in the same transaction.
qint64 insertRepayment(store::Database& db, LoanDirection dir, const RepaymentInput& repayment);
void updateRepayment(store::Database& db, LoanDirection dir, qint64 id, const RepaymentInput& repayment);
// Deletes a repayment and recomputes its loan; returns the loan's id, nothing when the repayment
// was already gone.
std::optional<qint64> deleteRepayment(store::Database& db, LoanDirection dir, qint64 id);

} // namespace loans
