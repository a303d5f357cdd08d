#pragma once

#include "store/sqltext.h"
#include "store/database.h"
#include "store/money.h"

#include <QDate>
#include <QString>
#include <optional>

// Statements of the transfers between accounts.
namespace accounts {

struct TransferFields {
    qint64 from = 0; // zh1: the account the money leaves
    qint64 to = 0;   // zh2: the account the money enters
    store::Money amount;
    QDate day;
    QString note;
};

// What the transfer list shows: a date range, both days included, and an optional keyword found
// literally in the target account's name, the source account's name and the note joined together.
using TransferFilter = store::DayRangeSearch;

// Every column of the transfers that the filter takes and whose two accounts still exist, with
// the account names as z1_name (source) and z2_name (target), newest day first.
store::Statement searchTransfers(store::Database& db, const TransferFilter& filter);
// The sum of the amounts that searchTransfers lists; 0 when it lists none.
store::Money transferTotal(store::Database& db, const TransferFilter& filter);

std::optional<TransferFields> readTransfer(store::Database& db, qint64 id);
qint64 insertTransfer(store::Database& db, const TransferFields& fields);
// Throws DbError when the transfer no longer exists.
void updateTransfer(store::Database& db, qint64 id, const TransferFields& fields);
void deleteTransfer(store::Database& db, qint64 id);

} // namespace accounts
