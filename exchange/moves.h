#pragma once

#include "bill.h"

#include <QHash>
#include <QString>
#include <optional>
#include <utility>

namespace exchange {

// A line that moves money between two of the family's own accounts, as the bills write it: the
// place it names ("余额宝", "零钱通", ...) and which way the money goes as seen from that place.
struct Move {
    QString kind;      // the name a move rule is learned under: a kind of the table, or a counterparty
    int intoPlace = 0; // +1 into the place, -1 out of it, 0 when only the line's own sign tells
};

// The kind of move a line is by the table of the payment apps' and banks' texts (余额宝 转入/转出,
// 零钱通, 零钱提现/充值, 信用卡还款, 转账到银行卡) in its counterparty, note or the source's own kind
// of trade; none for any other line.
std::optional<Move> moveOf(const BillLine& line);
// Whether `name` is a kind of that table (else a move rule names a counterparty).
bool isMoveKind(const QString& name);

// The account whose name the text holds (a payment method "招商银行储蓄卡(1234)" holds "招商银行");
// 0 when none does. The longest name wins; `except` is never the answer.
qint64 accountNamedIn(const QString& text, const QHash<qint64, QString>& accounts, qint64 except = 0);

// The accounts a move line goes from and to, when `place` is the account of its place and `bill`
// the account the bill is imported into. Where the two are one, the other side is the account
// named by the line's payment method or counterparty (`accountNamed`). None when the direction or
// the other account cannot be told, or both sides would be one account.
std::optional<std::pair<qint64, qint64>> moveAccounts(const BillLine& line, const Move& move, qint64 place,
                                                      qint64 bill, qint64 accountNamed);

} // namespace exchange
