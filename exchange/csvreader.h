#pragma once

#include "bill.h"
#include "progress.h"

namespace exchange {

// Reads CSV text record by record, so that a long bill is never held twice as cells. A cell in
// double quotes may hold the delimiter, line breaks and doubled quotes; a byte order mark at the
// start is dropped. The text must outlive the scanner.
class CsvScanner {
public:
    CsvScanner(QStringView text, QChar delimiter);
    // Goes on from a place an earlier scan of the same text had come to (its position() and line()).
    CsvScanner(QStringView text, QChar delimiter, qsizetype position, int line);
    // The next record into `record`; false at the end. Throws ImportError naming the line where a
    // quoted cell never ends.
    bool next(CsvRecord& record);
    // How far the scan has come, in characters of the text.
    qsizetype position() const { return pos_; }
    qsizetype size() const { return text_.size(); }
    // The line of the text the scan has come to.
    int line() const { return line_; }

private:
    // The text of the quoted cell that starts here, through its closing quote: doubled quotes stand
    // for one, line breaks are kept. Throws ImportError when the text ends first.
    QString quotedCell();
    // Adds to `cell` the plain characters from here (the first one may be a quote inside a cell).
    void appendPlain(QString& cell);
    // Steps over one \n, \r\n or \r.
    void skipLineBreak();

    QStringView text_;
    QChar delimiter_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// Every record of the text at once; `progress` is told the characters read every 1,000 records.
QList<CsvRecord> readCsv(const QString& text, QChar delimiter, const Progress& progress = {});

// The delimiter among , ; and tab that splits the most lines into the same number of cells.
QChar guessDelimiter(const QString& text);

} // namespace exchange
