#include "csvreader.h"

#include <QHash>
#include <utility>

namespace exchange {

CsvScanner::CsvScanner(QStringView text, QChar delimiter) : text_(text), delimiter_(delimiter) {
    if (text_.startsWith(QChar(0xFEFF)))
        pos_ = 1;
}

CsvScanner::CsvScanner(QStringView text, QChar delimiter, qsizetype position, int line)
    : text_(text), delimiter_(delimiter), pos_(position), line_(line) {}

bool CsvScanner::next(CsvRecord& record) {
    // room for as many cells as the record before: a list kept by the caller is not grown step by step
    const qsizetype cellsBefore = record.cells.size();
    record.cells.clear();
    record.cells.reserve(cellsBefore);
    record.line = line_;
    QString cell;
    bool any = false; // the current record has content
    while (pos_ < text_.size()) {
        const QChar c = text_[pos_];
        if (c == QLatin1Char('"') && QStringView(cell).trimmed().isEmpty()) {
            cell = quotedCell(); // what stood before the opening quote was padding
            any = true;
        } else if (c == delimiter_) {
            record.cells << std::exchange(cell, QString());
            any = true;
            ++pos_;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            skipLineBreak();
            if (any || !cell.isEmpty()) {
                record.cells << cell;
                return true;
            }
            cell.clear();
            record.line = line_; // an empty line: the record starts on the next one
        } else {
            appendPlain(cell);
            any = true;
        }
    }
    if (any || !cell.isEmpty()) {
        record.cells << cell;
        return true;
    }
    return false;
}

QString CsvScanner::quotedCell() {
    const int startLine = line_;
    ++pos_; // the opening quote
    QString cell;
    const qsizetype n = text_.size();
    while (pos_ < n) {
        // plain characters are copied a run at a time
        qsizetype end = pos_;
        while (end < n && text_[end] != QLatin1Char('"') && text_[end] != QLatin1Char('\n'))
            ++end;
        cell += text_.sliced(pos_, end - pos_);
        pos_ = end;
        if (pos_ == n)
            break;
        if (text_[pos_] == QLatin1Char('\n')) {
            ++line_;
            cell += QLatin1Char('\n');
            ++pos_;
        } else if (pos_ + 1 < n && text_[pos_ + 1] == QLatin1Char('"')) {
            cell += QLatin1Char('"'); // a doubled quote stands for one
            pos_ += 2;
        } else {
            ++pos_; // the closing quote
            return cell;
        }
    }
    throw ImportError(QStringLiteral("第 %1 行：引号没有闭合，文件不完整或已损坏。").arg(startLine));
}

void CsvScanner::appendPlain(QString& cell) {
    // a run up to the next delimiter, quote or line break; a quote inside a cell is kept as it is
    const qsizetype n = text_.size();
    qsizetype end = pos_ + 1;
    while (end < n && text_[end] != delimiter_ && text_[end] != QLatin1Char('"') && text_[end] != QLatin1Char('\r') &&
           text_[end] != QLatin1Char('\n'))
        ++end;
    // most cells are one run: made at their size, not grown as appended text is
    if (cell.isEmpty())
        cell = text_.sliced(pos_, end - pos_).toString();
    else
        cell += text_.sliced(pos_, end - pos_);
    pos_ = end;
}

void CsvScanner::skipLineBreak() {
    if (text_[pos_] == QLatin1Char('\r') && pos_ + 1 < text_.size() && text_[pos_ + 1] == QLatin1Char('\n'))
        ++pos_;
    ++pos_;
    ++line_;
}

QList<CsvRecord> readCsv(const QString& text, QChar delimiter, const Progress& progress) {
    QList<CsvRecord> records;
    CsvScanner scan(text, delimiter);
    CsvRecord record;
    while (scan.next(record)) {
        records << record;
        if (records.size() % 1000 == 0)
            reportProgress(progress, scan.position(), scan.size());
    }
    return records;
}

QChar guessDelimiter(const QString& text) {
    const QStringList lines = text.left(64 * 1024).split(QLatin1Char('\n'));
    QChar best = QLatin1Char(',');
    int bestScore = -1;
    for (QChar d : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
        // The score is how many lines share the most common cell count above one.
        QHash<int, int> counts;
        for (const QString& l : lines) {
            const int cells = l.count(d) + 1;
            if (cells > 1)
                ++counts[cells];
        }
        int score = 0;
        for (int v : std::as_const(counts))
            score = std::max(score, v);
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

} // namespace exchange
