#pragma once

#include "backupfiles.h"

#include <QString>

namespace store {
class Database;
}

namespace admin {

// Puts the backup file `chosen` in place of the open database file of `current`.
//
// The file is first copied beside the database file (a new file, created exclusively) and opened
// there with `key` as a database of this program, every page read; anything else (a foreign file,
// another password, a damaged copy) is refused with a BackupError and the current data stays
// untouched. Then the program's connection is closed, so that the file can be replaced even where
// an open file cannot be renamed over (Windows), one rename puts the copy in place, and the
// restored file is opened and checked again. When any step after the close fails, the old file is
// put back, the connection reopened on it, and a BackupError says so.
//
// On success the connection is open on the restored file but read-only, so that nothing of the
// running program changes it; the caller must end the program right after. `run` runs the copy
// and its check (on a worker thread under a progress window); without it they run here.
void restoreDatabase(store::Database& current, const QString& chosen, const QString& key,
                     const backups::RunCopy& run = {});

} // namespace admin
