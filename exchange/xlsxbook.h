#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include "zipwriter.h"

class QIODevice;
class QDate;

namespace exchange {

// A workbook (.xlsx) written as it goes: each sheet's XML is compressed into the archive row by row
// (on the archive's own thread), so a sheet of a million rows never sits in memory or in a
// temporary file. Cells are written in
// order, left to right; strings go inline, numbers as the decimal text they are given, so an amount
// never passes through binary floating point on its way out.
class XlsxBook {
public:
    enum class Style : quint8 { None, Title, Money, Day, DayTime };

    static constexpr int MaxRows = 1'048'576; // what a spreadsheet program opens
    static constexpr int MaxColumns = 16'384;

    // Writes to `device`, open for writing and seekable; `fileName` is what messages call it.
    // Throws ExportError.
    XlsxBook(QIODevice* device, const QString& fileName);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    // A new sheet: at most 31 characters, none of []:*?/\, unlike every other sheet's name.
    // `widths` are the columns' widths in characters.
    void beginSheet(const QString& name, const QList<int>& widths);
    void beginRow();
    void text(int column, QByteArrayView utf8, Style style = Style::None);
    // `digits`: a number as a spreadsheet reads it ("-12.5", "45414.5").
    void number(int column, QByteArrayView digits, Style style = Style::None);
    void endRow();
    int rowsWritten() const { return row_; }
    // Writes the workbook's remaining parts; the device then holds a whole workbook.
    void close();

    // Days as the spreadsheet counts them (1900-01-01 is 1); false before 1900, which it cannot show.
    static bool daySerial(const QDate& day, qint64& serial);
    static bool validSheetName(const QString& name);

private:
    void cellStart(int column, Style style);
    void put(QByteArrayView part);
    void flush();
    void endPart();
    void writePart(const QString& name, const QByteArray& content);

    ZipWriter zip_;
    QByteArray buffer_; // of a fixed size, filled to used_
    qsizetype used_ = 0;
    QStringList sheets_;
    int row_ = 0;
    QByteArray rowRef_; // the current row's number, as text
};

} // namespace exchange
