#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tools {

// One CSV record: fields with a comma, quote or line break are quoted, quotes doubled.
QString csvRecord(const QStringList& fields);

// Writes the records as UTF-8 with a byte order mark, so that spreadsheet programs read the
// Chinese headings; returns the error text, empty on success. The file appears whole or not at all.
QString writeCsv(const QString& path, const QList<QStringList>& records);

} // namespace tools
