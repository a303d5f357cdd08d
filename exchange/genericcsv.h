#pragma once

#include "bill.h"
#include "progress.h"

namespace exchange {

// A CSV of a bank or another program: the header is the first row with the most common number of
// cells; the user says which columns hold what. None when no row has two cells or more.
std::optional<Bill> readGenericCsv(QString text, QChar delimiter = QLatin1Char(','), const Progress& progress = {});

// The columns a header most likely means (日期, 金额, 收入/支出, 收/支, 摘要, 对方户名 and their kin).
ColumnMap guessColumns(const QStringList& header);

// Reads the bill's rows again with another column map.
void applyColumnMap(Bill& bill, const ColumnMap& map);

} // namespace exchange
