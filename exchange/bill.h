#pragma once

#include "store/entrykind.h"
#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace exchange {

// A file that cannot be read as a whole; the text says why in Chinese, naming the line where there
// is one.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

enum class Source { Alipay, WeChat, GenericCsv, Qif };

// Where a line of a bill stands before any choice of the user.
enum class LineState {
    Ok,
    Neutral,    // neither income nor expense: 不计收支, "/", a transfer between own accounts
    Closed,     // a closed, failed or fully refunded trade
    Zero,       // an amount of 0
    Unreadable, // `problem` says why
};

// One line of a bill as the source states it.
struct BillLine {
    int line = 0; // 1-based line of the file (row of the sheet) where the line starts
    QDate day;
    store::EntryKind kind = store::EntryKind::Expense;
    store::Money amount; // positive
    QString counterparty;
    QString note;
    QString method;       // the bill's payment method (收/付款方式, 支付方式)
    QString categoryHint; // the source's own category (交易分类, QIF L or S), matched against sub-category names
    QString ref;          // the source's order number; empty when it has none
    QString legacyRef;    // the key older versions remembered the line by
    LineState state = LineState::Ok;
    QString problem; // why the line is skipped (neutral or closed) or cannot be read
};

} // namespace exchange

// A long bill's list of lines grows in place instead of being copied to a new one.
Q_DECLARE_TYPEINFO(exchange::BillLine, Q_RELOCATABLE_TYPE);

namespace exchange {

// Which columns of a generic CSV hold what; -1 where none does.
struct ColumnMap {
    int day = -1;
    int amount = -1; // one signed amount: negative is expense
    int income = -1; // or separate income and expense columns
    int expense = -1;
    int direction = -1; // 收/支 and its kin: the amount's magnitude goes this way
    int note = -1;
    int counterparty = -1;
    bool operator==(const ColumnMap&) const = default;
};

struct CsvRecord {
    int line = 0; // the line where the record starts
    QStringList cells;
};

// A read bill. Generic CSV keeps its text, not a table of its cells, so the user can map its
// columns again: the rows after the header are read from it again.
struct Bill {
    Source source = Source::GenericCsv;
    QList<BillLine> lines;
    QStringList header;
    QString text;         // generic CSV only
    qsizetype bodyAt = 0; // generic CSV only: where in the text the rows after the header start
    int bodyLine = 1;     // generic CSV only: and on which line
    ColumnMap map;        // generic CSV only
    QChar delimiter = QLatin1Char(','); // generic CSV only
};

// The name of a source as the program shows it ("支付宝账单", ...).
QString sourceTitle(Source s);
// The key under which imported lines of a source are remembered; the two Alipay layouts share one,
// and so do WeChat's .xlsx and .csv, so overlapping bills of either layout meet.
QString sourceKey(Source s);

} // namespace exchange
