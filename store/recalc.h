#pragma once

#include <QSet>
#include <QtGlobal>

namespace store {

class Database;

// Brings the twelve derived columns of every account up to date from the recorded movements:
// opening amount, plus income, minus expense, plus borrowed minus lent, plus repayments received
// minus repayments paid, plus transfers in minus transfers out. Writes only the accounts whose
// figures changed. One transaction: a failure leaves every derived column as it was. Run inside a
// transaction, it becomes part of that one.
void RecalcAccountBalances(Database& db);

// True when every account's figures are right as of now (nothing changed since they were summed).
bool AccountBalancesUpToDate(Database& db);
// Ends a change that touched only `accounts` of a book whose figures were all right before it
// (AccountBalancesUpToDate): sums those accounts alone, puts the counters back and marks every
// figure right. Inside the caller's transaction; throws std::logic_error outside one.
void RecalcAccountBalancesOf(Database& db, const QSet<qint64>& accounts);

// For many inserts into the income and expense tables within one transaction (an import): takes
// their insert counters away, because a row whose insert fires a trigger is written with a rollback
// copy of every page it touches, each copy encrypted, and that cost grows with the book's indexes.
// The RecalcAccountBalances (or RecalcAccountBalancesOf) that must end the same transaction puts the
// counters back and sums the accounts once. Throws std::logic_error outside a transaction.
void PauseEntryCounting(Database& db);

} // namespace store
