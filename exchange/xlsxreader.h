#pragma once

#include "bill.h"

class QIODevice;

namespace exchange {

// The rows of a worksheet (the first unless told) of an .xlsx workbook, as text (numbers as the sheet stores them,
// spreadsheet day numbers included), each with its row number; empty cells in between are kept so
// that a row's cells stand under their header. Throws ImportError when it is no workbook.
QList<CsvRecord> readXlsx(QIODevice* device, int sheet = 0);

// The names of the workbook's sheets, in order.
QStringList xlsxSheetNames(QIODevice* device);

// True when the bytes start like a zip archive (an .xlsx file).
bool looksLikeZip(const QByteArray& head);

} // namespace exchange
