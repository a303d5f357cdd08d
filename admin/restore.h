#pragma once

#include <QString>

namespace store {
class Database;
}

namespace admin {

// Puts the backup file `chosen` in place of the open database file of `current`.
//
// The file is first copied beside the database file and opened there with `key` as a database of
// this program; anything else (a foreign file, another password, a damaged copy) is refused with
// a BackupError and the current data stays untouched. Only then does one rename replace the
// database file, so the file in place is always either the old one or the whole backup.
//
// The open connection keeps its handle on the replaced file and is made read-only, so that nothing
// of the running program reaches the restored file; the caller must end the program right after.
void restoreDatabase(store::Database& current, const QString& chosen, const QString& key);

} // namespace admin
