/*
 * Reads QIF text into a Bill. readQif walks the lines: a "!" header switches reading on or off,
 * field lines gather in a Record through addField, and "^" hands the Record to addRecord, which
 * makes one bill line of it or one for each split. A day or amount that cannot be read only marks
 * its own line, so the user still sees it; a file that ends inside a transaction is refused as a
 * whole.
 */
#include "qif.h"

#include "amounttext.h"
#include "billfields.h"

#include <QRegularExpression>

namespace exchange {

namespace {

// QIF days: M/D/YYYY, M/D'YY, M/D/YY, and the ISO forms of parseDay.
QDate qifDay(const QString& raw) {
    const QString text = raw.trimmed();
    const QDate iso = parseDay(text);
    // The size test also guards text[4]. "2024-03-05" has a dash there and is taken as it is;
    // "03/05/2024" has a digit and goes on to the month-first pattern. "20240305" fails that
    // pattern too, so parseDay's result is returned after all.
    if (iso.isValid() && text.size() >= 8 && text[4].isDigit() == false)
        return iso;
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/\s*(\d{1,2})\s*(?:/|')\s*(\d{2}|\d{4})$)"));
    const auto m = us.match(text);
    if (!m.hasMatch())
        return iso;
    int year = m.captured(3).toInt();
    // An apostrophe puts two digits in the 2000s; without one, 50 is the border: "3/5'07" and
    // "3/5/07" give 2007, "3/5/98" gives 1998.
    if (m.captured(3).size() == 2)
        year += text.contains(QLatin1Char('\'')) || year < 50 ? 2000 : 1900;
    // An impossible day such as 13/5/2024 gives an invalid QDate, which addLine reports as
    // unreadable.
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

struct Split {
    QString category;
    QString memo;
    QString amount;
};

struct Record {
    int line = 0;
    QString day, amount, payee, memo, category;
    QList<Split> splits;
};

// Appends a line even when it cannot be read, with the first problem found. The day is checked
// before the amount, so only one of the two is reported.
void addLine(Bill& bill, const Record& r, const QString& amountText, const QString& memo, const QString& category) {
    BillLine line;
    line.line = r.line;
    line.day = qifDay(r.day);
    line.counterparty = r.payee.trimmed();
    line.note = memo.trimmed();
    line.categoryHint = category.trimmed();
    const AmountText amount = readAmountText(amountText);
    if (!line.day.isValid()) {
        line.state = LineState::Unreadable;
        line.problem = QStringLiteral("第 %1 行：日期“%2”无法识别").arg(r.line).arg(r.day.trimmed());
    } else if (!amount.ok()) {
        line.state = LineState::Unreadable;
        line.problem = amountProblem(r.line, amountText, amount.fault);
    } else {
        // The sign moves into the kind and the amount is kept positive: -12.50 becomes an expense
        // of 12.50. Zero counts as income here but gets its own state below, unless it is a
        // transfer.
        line.kind = amount.value < store::Money() ? store::EntryKind::Expense : store::EntryKind::Income;
        line.amount = amount.value < store::Money() ? -amount.value : amount.value;
        if (line.categoryHint.startsWith(QLatin1Char('['))) {
            // [Account] is a transfer between the family's own accounts, not income or expense.
            line.state = LineState::Neutral;
            line.problem = QStringLiteral("转账");
        } else if (line.amount.isZero()) {
            line.state = LineState::Zero;
            line.problem = QStringLiteral("金额为 0");
        }
        if (int colon = line.categoryHint.indexOf(QLatin1Char(':')); colon >= 0)
            line.categoryHint = line.categoryHint.mid(colon + 1); // "Food:Groceries" → the sub-category
    }
    bill.lines << line;
}

// With splits the record's own amount and category are dropped, since the parts replace the total:
// -30 split into -10 and -20 gives two lines, both with the record's line number, day and payee. A
// split without a memo takes the record's.
void addRecord(Bill& bill, const Record& r) {
    if (r.splits.isEmpty()) {
        addLine(bill, r, r.amount, r.memo, r.category);
        return;
    }
    for (const Split& s : r.splits)
        addLine(bill, r, s.amount, s.memo.isEmpty() ? r.memo : s.memo, s.category);
}

// A "!" line: true when it starts the transactions of an account type we read (the account list
// and the category lists are skipped).
bool startsTransactions(const QString& line) {
    const QString header = line.trimmed().toLower();
    for (const char* t : {"!type:bank", "!type:cash", "!type:ccard", "!type:oth a", "!type:oth l"})
        if (header == QLatin1String(t))
            return true;
    return false;
}

// One field of a transaction: its code letter and the rest of the line.
void addField(Record& r, QChar code, const QString& value) {
    switch (code.toLatin1()) {
    case 'D':
        r.day = value;
        break;
    case 'T':
        r.amount = value;
        break;
    case 'U':
        // U only fills an amount still empty, while T overwrites, so T wins in either order.
        if (r.amount.isEmpty())
            r.amount = value;
        break;
    case 'P':
        r.payee = value;
        break;
    case 'M':
        r.memo = value;
        break;
    case 'L':
        r.category = value;
        break;
    case 'S':
        // Opens a new split; the E and $ lines after it fill the last one opened, and are ignored
        // when there is none.
        r.splits << Split{value, {}, {}};
        break;
    case 'E':
        if (!r.splits.isEmpty())
            r.splits.last().memo = value;
        break;
    case '$':
        if (!r.splits.isEmpty())
            r.splits.last().amount = value;
        break;
    default:
        break; // N, C, A and the like carry nothing we keep
    }
}

// Line `i` of the file without its line break, and without the byte order mark on the first.
QString lineAt(const QStringList& lines, int i) {
    QString l = lines[i];
    if (l.endsWith(QLatin1Char('\r')))
        l.chop(1);
    // A byte order mark left in place would hide the "!" of the first header.
    if (i == 0 && l.startsWith(QChar(0xFEFF)))
        l.remove(0, 1);
    return l;
}

} // namespace

bool looksLikeQif(const QString& text) {
    const QString head = text.left(200).trimmed();
    const QString start = head.startsWith(QChar(0xFEFF)) ? head.mid(1) : head;
    return start.startsWith(QLatin1String("!Type:"), Qt::CaseInsensitive) ||
           start.startsWith(QLatin1String("!Account"), Qt::CaseInsensitive) ||
           start.startsWith(QLatin1String("!Option"), Qt::CaseInsensitive);
}

Bill readQif(const QString& text) {
    Bill bill;
    bill.source = Source::Qif;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inTransactions = false;
    Record r;
    bool open = false; // a transaction has begun and not yet ended with "^"
    for (int i = 0; i < lines.size(); ++i) {
        const QString l = lineAt(lines, i);
        if (l.trimmed().isEmpty())
            continue;
        if (l.startsWith(QLatin1Char('!'))) {
            inTransactions = startsTransactions(l);
            open = false;
            continue;
        }
        if (!inTransactions)
            continue;
        if (l[0] == QLatin1Char('^')) {
            if (open)
                addRecord(bill, r);
            r = Record{};
            open = false;
            continue;
        }
        if (!open) {
            // The transaction is known by the line of its first field, counted from 1.
            r.line = i + 1;
            open = true;
        }
        addField(r, l[0], l.mid(1));
    }
    if (open)
        throw ImportError(QStringLiteral("第 %1 行：最后一笔交易没有以“^”结束，文件不完整。").arg(r.line));
    assignHashRefs(bill.lines);
    return bill;
}

} // namespace exchange
