#pragma once

#include "backupfiles.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace store {
class Database;
}

namespace admin {

// What replaceBook() puts in place of the open book.
struct BookReplacement {
    QString source;    // the file copied: a backup, or the book itself (copied while no write can run)
    QString sourceKey; // opens the copy
    QString newKey;    // the book's key afterwards; the copy is re-keyed to it when it differs
    // Test seam: runs between the swap and the reopen; throwing there puts the old book back.
    std::function<void()> afterSwap;
    QString step = QStringLiteral("还原"); // what a failure message calls the step
};

// Puts a checked copy of `r.source` in place of the open database file of `current`.
//
// The file is first copied beside the database file (a new file, created exclusively), opened
// there with `r.sourceKey` as a database of this program, re-keyed to `r.newKey` when that differs
// and every page read; anything else (a foreign file, another password, a damaged copy) is
// refused with a BackupError and the current data stays untouched. Then the program's connection
// is closed, so that the file can be replaced even where an open file cannot be renamed over
// (Windows), one rename puts the copy in place, and the new file is opened with `r.newKey` and
// checked again. When any step after the close fails, the old file is put back, the connection
// reopened on it with its old key, and a BackupError says so. A half re-keyed file is never the
// book: the re-key runs on the copy. `run` runs the copy and its check (on a worker thread under a
// progress window); without it they run here.
void replaceBook(store::Database& current, const BookReplacement& r, const backups::RunCopy& run = {});

// Asked when no key at hand opens a backup: the password it was made with (a book password, or the
// key that sys_set.ini held then); nullopt when the user gives up.
using AskPassword = std::function<std::optional<QString>(bool again)>;

// Puts the backup file `chosen` in place of the book through replaceBook(), keeping the book's key:
// a backup made with another key (before the book was protected, before its password was changed)
// is opened with the first of the book's own key and `otherKeys` (text keys, such as the one of
// sys_set.ini and the first key of every book) that opens it, else with the password `ask` gets,
// and re-keyed to the book's key.
//
// On success the connection is open on the restored file but read-only, so that nothing of the
// running program changes it; the caller must end the program right after.
void restoreDatabase(store::Database& current, const QString& chosen, const QStringList& otherKeys,
                     const AskPassword& ask = {}, const backups::RunCopy& run = {});

} // namespace admin
