#pragma once

#include "store/money.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace exchange {

// Which mark a file puts before the cents. Decided once per file, never per cell: "12,50" is
// 12.50 in a decimal-comma file and unreadable in any other.
enum class DecimalMark { Point, Comma };

// An amount text read as a bill means it, or why it cannot be.
struct AmountText {
    enum class Fault { None, Unreadable, TooManyDecimals, OutOfRange };
    store::Money value; // signed
    Fault fault = Fault::None;
    bool ok() const { return fault == Fault::None; }
};

// Reads what bills write: full-width digits and signs, ¥/￥/元/CNY/RMB before or after, a sign in
// front or behind, parentheses for a negative, thousands separators in groups of three, and at
// most two decimals (zeros past them are allowed). Empty text is Unreadable; the caller tells an
// empty cell from a bad one.
AmountText readAmountText(const QString& text, DecimalMark mark = DecimalMark::Point);

// The decimal mark of a file's amount cells, told one cell at a time: a comma when they write
// cents after a comma and never after a point. Only a file not split by commas may put an
// unquoted comma there, so a comma-delimited file needs every such cell to agree.
class DecimalMarkVote {
public:
    void add(const QString& amountCell);
    DecimalMark result(QChar delimiter) const;

private:
    int comma_ = 0;
    int point_ = 0;
};

// "第 3 行：金额“12.3.4”无法识别" and its kin for a faulty amount.
QString amountProblem(int line, const QString& text, AmountText::Fault fault);

// The sign a direction cell gives (收/支, 收入/支出, 借/贷, 转入/转出, income/expense, credit/debit):
// +1 for money in, -1 for money out, 0 when the text is none of these.
int directionOf(const QString& text);

} // namespace exchange
