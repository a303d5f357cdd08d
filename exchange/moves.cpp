#include "moves.h"

#include <QStringList>

namespace exchange {

namespace {

struct MoveKindText {
    QString kind;
    QStringList words; // any of these in the counterparty or the note
    int intoPlace;     // when the words do not say it: +1 into the place, -1 out of it
};

// Checked in order: "零钱通" before "零钱". Made once: every line of a bill is looked at.
const QList<MoveKindText>& moveKinds() {
    static const QList<MoveKindText> all{
        {QStringLiteral("余额宝"), {QStringLiteral("余额宝")}, 0},
        {QStringLiteral("零钱通"), {QStringLiteral("零钱通")}, 0},
        {QStringLiteral("零钱"), {QStringLiteral("零钱提现"), QStringLiteral("零钱充值")}, 0},
        {QStringLiteral("信用卡还款"),
         {QStringLiteral("信用卡还款"), QStringLiteral("还信用卡"), QStringLiteral("信用卡自动还款")},
         +1},
        {QStringLiteral("转账到银行卡"), {QStringLiteral("转账到银行卡"), QStringLiteral("转账至银行卡")}, +1},
    };
    return all;
}

bool containsAny(const QString& text, const QStringList& words) {
    for (const QString& w : words)
        if (text.contains(w))
            return true;
    return false;
}

} // namespace

std::optional<Move> moveOf(const BillLine& line) {
    if (line.state != LineState::Ok && line.state != LineState::Neutral)
        return std::nullopt;
    // WeChat names the move in its kind of trade ("零钱提现"), the others in counterparty or note.
    // The words are Chinese, which width and case leave alone: the text is read as it is.
    const QString text = line.counterparty + QLatin1Char(' ') + line.note + QLatin1Char(' ') + line.categoryHint;
    for (const MoveKindText& k : moveKinds()) {
        if (!containsAny(text, k.words))
            continue;
        static const QStringList out{QStringLiteral("转出"), QStringLiteral("提现"), QStringLiteral("取出"),
                                     QStringLiteral("赎回")};
        static const QStringList in{QStringLiteral("转入"), QStringLiteral("充值"), QStringLiteral("存入"),
                                    QStringLiteral("买入"), QStringLiteral("申购")};
        Move m{k.kind, k.intoPlace};
        if (containsAny(text, out))
            m.intoPlace = -1;
        else if (containsAny(text, in))
            m.intoPlace = +1;
        return m;
    }
    return std::nullopt;
}

bool isMoveKind(const QString& name) {
    for (const MoveKindText& k : moveKinds())
        if (name == k.kind)
            return true;
    return false;
}

qint64 accountNamedIn(const QString& text, const QHash<qint64, QString>& accounts, qint64 except) {
    qint64 best = 0;
    qsizetype length = 0;
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
        if (it.key() != except && !it.value().isEmpty() && it.value().size() > length && text.contains(it.value(), Qt::CaseInsensitive)) {
            best = it.key();
            length = it.value().size();
        }
    return best;
}

std::optional<std::pair<qint64, qint64>> moveAccounts(const BillLine& line, const Move& move, qint64 place,
                                                      qint64 bill, qint64 accountNamed) {
    const qint64 other = place != bill ? bill : accountNamed;
    bool intoPlace = false;
    if (line.state == LineState::Ok) {
        // A signed line is the bill account's own record: an expense left it, an income came in.
        const bool expense = line.kind == store::EntryKind::Expense;
        intoPlace = place != bill ? expense : !expense;
    } else if (move.intoPlace != 0) {
        intoPlace = move.intoPlace > 0;
    } else {
        return std::nullopt;
    }
    if (other == 0 || place == 0 || other == place)
        return std::nullopt;
    return intoPlace ? std::pair{other, place} : std::pair{place, other};
}

} // namespace exchange
