#pragma once

#include "bill.h"

namespace exchange {

// Splits text into records of cells. A cell in double quotes may hold the delimiter, line breaks
// and doubled quotes; a byte order mark at the start is dropped. Throws ImportError naming the
// line where a quoted cell never ends.
QList<CsvRecord> readCsv(const QString& text, QChar delimiter);

// The delimiter among , ; and tab that splits the most lines into the same number of cells.
QChar guessDelimiter(const QString& text);

// One cell as CSV writes it: quoted when it holds the delimiter, a quote or a line break.
QString csvCell(const QString& text, QChar delimiter = QLatin1Char(','));

} // namespace exchange
