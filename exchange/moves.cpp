#include "moves.h"

namespace exchange {

namespace {

struct MoveKindText {
    const char* kind;
    QList<const char*> words; // any of these in the counterparty or the note
    int intoPlace;            // when the words do not say it: +1 into the place, -1 out of it
};

// Checked in order: "零钱通" before "零钱".
const QList<MoveKindText>& moveKinds() {
    static const QList<MoveKindText> all{
        {"余额宝", {"余额宝"}, 0},
        {"零钱通", {"零钱通"}, 0},
        {"零钱", {"零钱提现", "零钱充值"}, 0},
        {"信用卡还款", {"信用卡还款", "还信用卡", "信用卡自动还款"}, +1},
        {"转账到银行卡", {"转账到银行卡", "转账至银行卡"}, +1},
    };
    return all;
}

bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QString::fromUtf8(w)))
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
        bool found = false;
        for (const char* w : k.words)
            found = found || text.contains(QString::fromUtf8(w));
        if (!found)
            continue;
        Move m{QString::fromUtf8(k.kind), k.intoPlace};
        if (containsAny(text, {"转出", "提现", "取出", "赎回"}))
            m.intoPlace = -1;
        else if (containsAny(text, {"转入", "充值", "存入", "买入", "申购"}))
            m.intoPlace = +1;
        return m;
    }
    return std::nullopt;
}

bool isMoveKind(const QString& name) {
    for (const MoveKindText& k : moveKinds())
        if (name == QString::fromUtf8(k.kind))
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
