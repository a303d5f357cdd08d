#pragma once

#include "bill.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace exchange {

// A cell without its padding (spaces, tabs) and without the "/" that bills put in empty cells.
QString cleanCell(const QString& cell);

// A day as bills write it: yyyy-MM-dd, yyyy/M/d, yyyy.M.d or yyyyMMdd, each with or without a
// time, or a day number of a spreadsheet (days since 1899-12-30). Invalid QDate otherwise.
QDate parseDay(const QString& text);

// Index of the first header cell equal to one of `names` (ignoring padding and Latin case), then
// of the first one containing one of them; -1 when none does.
int findColumn(const QStringList& header, const QStringList& names);

// Text as keys and matches see it: full-width forms narrowed, runs of spaces as one, Latin case
// ignored.
QString keyText(const QString& text);

// Stands in for an order number where the source has none: a hash of the day, the signed amount
// and the counterparty (width and spaces normalised), with `occurrence` telling apart equal lines
// of one bill (the second coffee of a day), so that the same bill read again gives the same keys.
QString lineHash(const QDate& day, store::Money amount, const QString& counterparty, int occurrence);

// Gives every line of `lines` without a ref its hash ref, and every line its legacyRef.
void assignHashRefs(QList<BillLine>& lines);

// The key an imported line is remembered by: a statement belongs to one account, so the same line
// in another account's statement is another line.
QString importKey(qint64 accountId, const QString& ref);

} // namespace exchange
