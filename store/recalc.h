#pragma once

namespace store {

class Database;

// Brings the twelve derived columns of every account up to date from the recorded movements:
// opening amount, plus income, minus expense, plus borrowed minus lent, plus repayments received
// minus repayments paid, plus transfers in minus transfers out. Writes only the accounts whose
// figures changed. One transaction: a failure leaves every derived column as it was. Run inside a
// transaction, it becomes part of that one.
void RecalcAccountBalances(Database& db);

} // namespace store
