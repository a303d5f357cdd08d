#pragma once

#include "bill.h"

#include "store/database.h"

#include <QSet>
#include <optional>

namespace exchange {

// An entry or transfer another import made that a line of this import may describe as well.
struct SameMoney {
    QString table; // s_shouru, s_zhichu or s_zhanghuzz
    qint64 id = 0;
    QString source; // "支付宝", "微信支付", "银行": whose bill it came from
    QDate day;
    store::Money amount;
    QString note;
};

// Finds, for the lines of one import, what imports from other sources already wrote about the same
// money: a payment-app bill and the bank statement of the card it paid from, or the two sides of a
// move between own accounts. Each found entry is given to one line only. Every look-up is one
// statement by the imported keys' (account, amount, day) index; none runs when no other source has
// imported anything.
class SameMoneyFinder {
public:
    SameMoneyFinder(store::Database& db, Source source);

    // An entry of the same account, kind and amount, at most a day apart, that an import from the
    // other side (payment app against bank or QIF statement) wrote, where the bank's text names the
    // app (支付宝, 财付通, 微信支付) or the app's counterparty.
    std::optional<SameMoney> entryFor(const BillLine& line, qint64 account);
    // A transfer between the same accounts, of the same amount, at most a day apart, that an import
    // from another source wrote.
    std::optional<SameMoney> transferFor(const BillLine& line, qint64 from, qint64 to);

private:
    Source source_;
    std::optional<store::Statement> entries_[2];
    std::optional<store::Statement> transfers_;
    QSet<QString> taken_;
};

// "可能与支付宝账单中的同一笔重复（2024-03-05，25.00，示例超市）"
QString sameMoneyText(const SameMoney& m);

} // namespace exchange
