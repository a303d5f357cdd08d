#pragma once

namespace store {
class Database;
}

namespace exchange {

// The import's own tables, beside those of the household (which stay as they are):
//   x_import_seen  every imported line by source and account with order number (or hash), so no
//                  line is imported twice; with the entry it became, so that a deleted entry's line
//                  can be imported again, and the account, amount and day it was written with, so
//                  that an import from another source finds it
//   x_import_rule  counterparty or keyword → sub-category, learned from the user's choices; a
//                  trigger deletes the rules of a deleted sub-category
// Created when missing, inside the caller's transaction where there is one.
void ensureExchangeTables(store::Database& db);
bool exchangeTablesExist(store::Database& db);
// Whether x_import_seen has the account, amount and day of its lines (tables of older versions
// get them in ensureExchangeTables).
bool seenHasMoney(store::Database& db);

} // namespace exchange
