#pragma once

#include "progress.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace store {
class Database;
}

namespace exchange {

class TableSink;

// What mxq-export and "导出全部账目" write: each part is one or more tables, a table per kind of
// record with the columns of its list page.
enum class BookPart { Entries, Transfers, Loans, Accounts, Budgets, Plans, All };

// "entries", "transfers", ... as the command line names them; none for anything else.
std::optional<BookPart> bookPartFromName(const QString& name);
QStringList bookPartNames();

// An inclusive range of days; an invalid end means no limit on that side. Accounts and budgets
// have no day and are written whole; plans are written when their period meets the range.
struct DayRange {
    QDate from;
    QDate to;
};

// Streams the tables of `part` into the sink row by row, each by one statement. Brings the account
// balances up to date first when accounts are written. `progress(rows, 0)` is told the rows written
// so far every few thousand rows; when it returns false the export stops with ExportCancelled and
// the sink is left unfinished. Returns the number of rows written.
qint64 exportBook(store::Database& db, BookPart part, const DayRange& range, TableSink& sink,
                  const Progress& progress = {});

} // namespace exchange
