#include "csvreader.h"

#include <QHash>

namespace exchange {

QList<CsvRecord> readCsv(const QString& input, QChar delimiter) {
    QStringView text(input);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    QList<CsvRecord> records;
    CsvRecord record;
    QString cell;
    int line = 1;
    record.line = 1;
    bool quoted = false;
    int quoteLine = 0;
    bool any = false; // the current record has content
    auto endCell = [&] {
        record.cells << cell;
        cell.clear();
    };
    auto endRecord = [&] {
        endCell();
        records << record;
        record = CsvRecord{};
        any = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            cell.clear(); // padding before an opening quote
            quoted = true;
            quoteLine = line;
            any = true;
        } else if (c == delimiter) {
            endCell();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (any || !cell.isEmpty())
                endRecord();
            else
                cell.clear();
            ++line;
            record.line = line;
        } else {
            cell += c;
            any = true;
        }
    }
    if (quoted)
        throw ImportError(QStringLiteral("第 %1 行：引号没有闭合，文件不完整或已损坏。").arg(quoteLine));
    if (any || !cell.isEmpty())
        endRecord();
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

QString csvCell(const QString& text, QChar delimiter) {
    if (!text.contains(delimiter) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace exchange
