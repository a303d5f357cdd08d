#pragma once

#include "bill.h"

namespace exchange {

// A CSV of a bank or another program: the header is the first row with the most common number of
// cells; the user says which columns hold what.
Bill readGenericCsv(const QList<CsvRecord>& records, QChar delimiter = QLatin1Char(','));

// The columns a header most likely means (日期, 金额, 收入/支出, 收/支, 摘要, 对方户名 and their kin).
ColumnMap guessColumns(const QStringList& header);

// Reads the bill's rows again with another column map.
void applyColumnMap(Bill& bill, const ColumnMap& map);

} // namespace exchange
