/*
 * Turns the text of a CSV with unknown columns into a bill. readGenericCsv scans the text once to
 * find the header, remembers where the body starts, guesses the columns and hands over to
 * applyColumnMap. That function reads the body from the stored text, so it can run again with
 * other columns without the file. Rows that can't be used stay in the bill with a state and a
 * problem text; rows with nothing in any cell are left out.
 */
#include "genericcsv.h"

#include "amounttext.h"
#include "billfields.h"
#include "csvreader.h"

#include <QHash>

namespace exchange {

namespace {
QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}
} // namespace

ColumnMap guessColumns(const QStringList& header) {
    ColumnMap m;
    m.day = findColumn(header, names({"日期", "交易日期", "记账日期", "交易时间", "时间", "date"}));
    m.income =
        findColumn(header, names({"收入", "收入金额", "存入", "存入金额", "贷方", "贷方金额", "贷方发生额", "credit"}));
    m.expense =
        findColumn(header, names({"支出", "支出金额", "取出", "取出金额", "借方", "借方金额", "借方发生额", "debit"}));
    m.amount = findColumn(header, names({"金额", "交易金额", "发生额", "amount"}));
    // One column can't be both the signed amount and one side of a pair; the more specific reading
    // wins.
    if (m.amount == m.income || m.amount == m.expense)
        m.amount = -1;
    // lineAmount looks at the amount column first and then ignores the pair, so a complete pair
    // has to clear it here.
    if (m.income >= 0 && m.expense >= 0)
        m.amount = -1;
    m.direction = findColumn(header, names({"收/支", "收支", "收付标志", "借贷标志", "借/贷", "方向", "收支方向", "direction"}));
    // A column already taken for money can't give the direction too: its figures would be read as
    // direction words.
    if (m.direction == m.amount || m.direction == m.income || m.direction == m.expense)
        m.direction = -1;
    m.note =
        findColumn(header, names({"备注", "摘要", "用途", "说明", "附言", "交易摘要", "memo", "description", "note"}));
    m.counterparty =
        findColumn(header, names({"对方户名", "对方名称", "交易对方", "对方账户名", "对方", "收/付款人", "payee"}));
    return m;
}

std::optional<Bill> readGenericCsv(QString text, QChar delimiter, const Progress& progress) {
    // Of each number of cells: how many rows have it, and the first of them with where it ends.
    struct Width {
        int rows = 0;
        QStringList cells;
        qsizetype end = 0;
        int nextLine = 0;
    };
    // Rows of a single cell, such as title lines above the table, are not counted. With 3 rows of
    // two cells and 200 of seven, seven wins and the first row of seven is the header.
    QHash<int, Width> widths;
    {
        CsvScanner scan(text, delimiter);
        CsvRecord record;
        for (int n = 1; scan.next(record); ++n) {
            if (record.cells.size() > 1) {
                Width& w = widths[record.cells.size()];
                // The old count is compared, so only the first row of each width stores its cells
                // and end position.
                if (w.rows++ == 0) {
                    w.cells = record.cells;
                    w.end = scan.position();
                    w.nextLine = scan.line();
                }
            }
            if (n % 1000 == 0)
                reportProgress(progress, scan.position(), scan.size());
        }
    }
    const Width* header = nullptr;
    int width = 0;
    // The hash has no fixed order, so equal counts are settled by the wider row; the same file
    // then gives the same header each time.
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        if (!header || it->rows > header->rows || (it->rows == header->rows && it.key() > width)) {
            header = &*it;
            width = it.key();
        }
    if (!header)
        return std::nullopt;
    Bill bill;
    bill.source = Source::GenericCsv;
    bill.delimiter = delimiter;
    for (const QString& h : header->cells)
        bill.header << h.trimmed();
    // The body is stored as an offset and a line number into the text, which is why the text moves
    // into the bill unchanged.
    bill.bodyAt = header->end;
    bill.bodyLine = header->nextLine;
    bill.text = std::move(text);
    applyColumnMap(bill, guessColumns(bill.header));
    return bill;
}

namespace {

QString cellOf(const CsvRecord& r, int c) {
    return c >= 0 && c < r.cells.size() ? cleanCell(r.cells[c]) : QString();
}

// The line's signed amount from the mapped columns; sets the line's problem when it has none.
std::optional<store::Money> lineAmount(const CsvRecord& rec, const ColumnMap& map, DecimalMark mark,
                                       QString& problem) {
    // Returns false only for text that is no amount. An empty cell returns true and leaves `into`
    // unset, so an income row may leave its expense cell blank.
    auto read = [&](int column, std::optional<store::Money>& into) {
        const QString text = cellOf(rec, column);
        if (text.isEmpty())
            return true;
        const AmountText a = readAmountText(text, mark);
        if (!a.ok()) {
            problem = amountProblem(rec.line, text, a.fault);
            return false;
        }
        into = a.value;
        return true;
    };
    std::optional<store::Money> amount, in, out;
    if (map.amount >= 0) {
        if (!read(map.amount, amount))
            return std::nullopt;
    } else {
        if (!read(map.income, in) || !read(map.expense, out))
            return std::nullopt;
        if (in || out) {
            // An expense column holds expenses whatever sign it writes them with; a bank writes a
            // paid-back expense as a negative credit.
            const store::Money o = out ? (*out < store::Money() ? -*out : *out) : store::Money();
            // Income 100 gives 100, expense 30 or -30 gives -30, and income -20 gives -20, which
            // applyColumnMap books as an expense of 20. With both cells filled the difference
            // counts.
            amount = (in ? *in : store::Money()) - o;
        }
    }
    if (!amount) {
        problem = amountProblem(rec.line, QString(), AmountText::Fault::Unreadable);
        return std::nullopt;
    }
    if (map.direction >= 0) {
        const QString d = cellOf(rec, map.direction);
        const int sign = directionOf(d);
        // A direction that isn't recognized makes the line unreadable; taking the amount's own
        // sign could book it on the wrong side.
        if (sign == 0) {
            problem = QStringLiteral("第 %1 行：收支方向“%2”无法识别").arg(rec.line).arg(d);
            return std::nullopt;
        }
        // The direction column overrides the sign: -50 marked as income becomes 50.
        const store::Money magnitude = *amount < store::Money() ? -*amount : *amount;
        amount = sign > 0 ? magnitude : -magnitude;
    }
    return amount;
}

} // namespace

void applyColumnMap(Bill& bill, const ColumnMap& map) {
    bill.map = map;
    // The old lines go first, so a second call replaces them and doesn't add to them.
    bill.lines.clear();
    // Each pass starts a new scanner at the same offset and line number, so the line numbers in
    // problem texts are those of the whole file.
    const auto body = [&bill] { return CsvScanner(bill.text, bill.delimiter, bill.bodyAt, bill.bodyLine); };
    CsvRecord rec;
    DecimalMarkVote vote;
    qsizetype records = 0;
    for (CsvScanner scan = body(); scan.next(rec); ++records)
        for (int c : {map.amount, map.income, map.expense})
            if (c >= 0 && c < rec.cells.size())
                vote.add(rec.cells[c]);
    // The decimal mark is settled from all mapped money cells before any is read, since a single
    // "1,234" can't tell whether its comma is a decimal mark.
    const DecimalMark mark = vote.result(bill.delimiter);
    bill.lines.reserve(records); // at most one line a record: no room grown twice over
    for (CsvScanner scan = body(); scan.next(rec);) {
        bool empty = true;
        for (const QString& c : rec.cells)
            empty = empty && c.trimmed().isEmpty();
        if (empty)
            continue;
        BillLine line;
        line.line = rec.line;
        line.note = cellOf(rec, map.note);
        line.counterparty = cellOf(rec, map.counterparty);
        line.day = parseDay(cellOf(rec, map.day));
        // A date column and at least one money column are needed; without them no amount is tried
        // and every line asks for the columns.
        const bool mapped = map.day >= 0 && (map.amount >= 0 || map.income >= 0 || map.expense >= 0);
        QString amountFault;
        const auto amount = mapped ? lineAmount(rec, map, mark, amountFault) : std::nullopt;
        if (amount) {
            // The sign moves into the kind and the stored amount is not negative: -12.50 becomes
            // an expense of 12.50.
            line.kind = *amount < store::Money() ? store::EntryKind::Expense : store::EntryKind::Income;
            line.amount = *amount < store::Money() ? -*amount : *amount;
        }
        // The first problem found is the one shown: a row with a bad date and a bad amount reports
        // the date.
        if (!mapped) {
            line.state = LineState::Unreadable;
            line.problem = QStringLiteral("请先指定日期列和金额列");
        } else if (!line.day.isValid()) {
            line.state = LineState::Unreadable;
            line.problem = QStringLiteral("第 %1 行：日期“%2”无法识别").arg(rec.line).arg(cellOf(rec, map.day));
        } else if (!amount) {
            line.state = LineState::Unreadable;
            line.problem = amountFault;
        } else if (line.amount.isZero()) {
            line.state = LineState::Zero;
            line.problem = QStringLiteral("金额为 0");
        }
        bill.lines << line;
    }
    assignHashRefs(bill.lines);
}

} // namespace exchange
