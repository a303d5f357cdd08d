#pragma once

#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace exchange {

enum class CellType { Text, Integer, Money, Day };

struct ExportColumn {
    QString title;
    CellType type = CellType::Text;
    int width = 12; // characters, for the spreadsheet
};

// One value of an exported row: text (kept as UTF-8, the form both files write), a whole number,
// an amount or a day; empty when null.
struct Cell {
    CellType type = CellType::Text;
    QByteArray utf8;
    qint64 integer = 0;
    store::Money money;
    QDate day;
    bool null = false;

    static Cell ofText(const QString& t) { return Cell{CellType::Text, t.toUtf8(), 0, {}, {}, false}; }
    static Cell ofUtf8(QByteArray t) { return Cell{CellType::Text, std::move(t), 0, {}, {}, false}; }
    static Cell ofInteger(qint64 v) { return Cell{CellType::Integer, {}, v, {}, {}, false}; }
    static Cell ofMoney(store::Money m) { return Cell{CellType::Money, {}, 0, m, {}, false}; }
    static Cell ofDay(const QDate& d) { return Cell{CellType::Day, {}, 0, {}, d, !d.isValid()}; }
    static Cell empty() { return Cell{CellType::Text, {}, 0, {}, {}, true}; }
};

// Where exported tables go: one or more sheets of titled columns, row by row, so that a whole book
// streams through without being held in memory.
class TableSink {
public:
    virtual ~TableSink() = default;
    virtual void beginSheet(const QString& name, const QList<ExportColumn>& columns) = 0;
    virtual void addRow(const QList<Cell>& cells) = 0;
    // Completes the file; throws ExportError when it cannot be written.
    virtual void finish() = 0;
};

class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Thrown when the user stops an export; an unfinished file is removed.
class ExportCancelled : public ExportError {
public:
    ExportCancelled() : ExportError(QStringLiteral("导出已取消，没有写入文件。")) {}
};

// A sink for `path`: .xlsx (one workbook, a sheet per table; amounts as numbers with two decimals,
// days as dates) or anything else as CSV in UTF-8 with a byte order mark. A CSV file holds one
// table; further tables go to files named after the sheet beside it ("账目-支出.csv"). A table longer
// than `sheetRows` data rows (and a spreadsheet's limit) goes on in a second sheet, "支出 (2)".
std::unique_ptr<TableSink> openSink(const QString& path, int sheetRows = 1'048'575);
bool isXlsxPath(const QString& path);

// An amount as CSV writes it: two decimals with a leading digit ("0.50", "-12.30").
QString csvAmount(store::Money m);

// One UTF-8 cell as CSV writes it: quoted when it holds a comma, a quote or a line break.
QByteArray csvCell(const QByteArray& utf8);

} // namespace exchange
