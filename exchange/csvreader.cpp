#include "csvreader.h"

#include <QHash>
#include <utility>

namespace exchange {

CsvScanner::CsvScanner(QStringView text, QChar delimiter) : text_(text), delimiter_(delimiter) {
    if (text_.startsWith(QChar(0xFEFF)))
        text_ = text_.mid(1);
}

bool CsvScanner::next(CsvRecord& record) {
    record.cells.clear();
    record.line = line_;
    QString cell;
    bool quoted = false;
    int quoteLine = 0;
    bool any = false; // the current record has content
    auto endCell = [&] { record.cells << std::exchange(cell, QString()); };
    const qsizetype n = text_.size();
    const QChar* const data = text_.data();
    // Plain characters are copied a run at a time; only quotes, delimiters and line breaks stop a run.
    auto runEnd = [&](qsizetype from, bool inQuotes) {
        qsizetype i = from;
        if (inQuotes) {
            while (i < n && data[i] != QLatin1Char('"') && data[i] != QLatin1Char('\n'))
                ++i;
        } else {
            while (i < n && data[i] != delimiter_ && data[i] != QLatin1Char('"') && data[i] != QLatin1Char('\r') &&
                   data[i] != QLatin1Char('\n'))
                ++i;
        }
        return i;
    };
    while (pos_ < n) {
        const QChar c = data[pos_];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (pos_ + 1 < n && data[pos_ + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++pos_;
                } else {
                    quoted = false;
                }
                ++pos_;
            } else if (c == QLatin1Char('\n')) {
                ++line_;
                cell += c;
                ++pos_;
            } else {
                const qsizetype end = runEnd(pos_, true);
                cell += text_.sliced(pos_, end - pos_);
                pos_ = end;
            }
            continue;
        }
        if (c == QLatin1Char('"') && QStringView(cell).trimmed().isEmpty()) {
            cell.clear(); // padding before an opening quote
            quoted = true;
            quoteLine = line_;
            any = true;
            ++pos_;
        } else if (c == delimiter_) {
            endCell();
            any = true;
            ++pos_;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && pos_ + 1 < n && data[pos_ + 1] == QLatin1Char('\n'))
                ++pos_;
            ++pos_;
            ++line_;
            if (any || !cell.isEmpty()) {
                endCell();
                return true;
            }
            cell.clear();
            record.line = line_;
        } else if (c == QLatin1Char('"')) {
            cell += c;
            any = true;
            ++pos_;
        } else {
            const qsizetype end = runEnd(pos_, false);
            cell += text_.sliced(pos_, end - pos_);
            any = true;
            pos_ = end;
        }
    }
    if (quoted)
        throw ImportError(QStringLiteral("第 %1 行：引号没有闭合，文件不完整或已损坏。").arg(quoteLine));
    if (any || !cell.isEmpty()) {
        endCell();
        return true;
    }
    return false;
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
