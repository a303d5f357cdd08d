/*
 * Finds entries and transfers that an earlier import from another source already wrote for the
 * same money, such as a payment listed by both the payment app and the bank. The constructor
 * prepares lookups only where other sources have imported something; without them entryFor and
 * transferFor return nothing at once. Both look for the same account and amount within a day of
 * the line, and entryFor also wants the texts to fit. What they return is remembered in taken_, so
 * one finder should serve a whole plan, with each line asked once.
 */
#include "samemoney.h"

#include "billfields.h"
#include "exchangeschema.h"
#include "tablesink.h"

#include "store/day.h"
#include "store/entrykind.h"

namespace exchange {

namespace {

bool isApp(Source s) {
    return s == Source::Alipay || s == Source::WeChat;
}

QString sourceName(const QString& key) {
    if (key == sourceKey(Source::Alipay))
        return QStringLiteral("支付宝");
    if (key == sourceKey(Source::WeChat))
        return QStringLiteral("微信支付");
    return QStringLiteral("银行");
}

// The sources on the other side of `s`, as a list for IN (our own constants, never user text).
QString otherSide(Source s) {
    const QList<Source> other =
        isApp(s) ? QList<Source>{Source::GenericCsv, Source::Qif} : QList<Source>{Source::Alipay, Source::WeChat};
    QStringList keys;
    for (Source o : other)
        keys << QLatin1Char('\'') + sourceKey(o) + QLatin1Char('\'');
    return keys.join(QLatin1Char(','));
}

// Whether a bank line's text speaks of the app's payment: it names the app, or the counterparty the
// app names (the first word of an imported app entry's note).
bool bankSpeaksOfApp(const QString& bankText, const QString& appKey, const QString& appParty) {
    const QString bank = keyText(bankText);
    const QStringList names = appKey == sourceKey(Source::Alipay)
                                  ? QStringList{QStringLiteral("支付宝")}
                                  : QStringList{QStringLiteral("财付通"), QStringLiteral("微信支付")};
    for (const QString& n : names)
        if (bank.contains(n))
            return true;
    const QString party = keyText(appParty);
    // The length test keeps out an empty name, which any text contains, and a single character,
    // which would match by chance.
    return party.size() >= 2 && bank.contains(party);
}

QString lineText(const BillLine& l) {
    return l.counterparty + QLatin1Char(' ') + l.note;
}

} // namespace

SameMoneyFinder::SameMoneyFinder(store::Database& db, Source source) : source_(source) {
    if (!exchangeTablesExist(db))
        return;
    // Only when another source has imported anything (a look at the key's first column).
    const QString others = otherSide(source);
    // The inner LIMIT 1 stops at the first row found, so the count is 0 or 1 however many keys
    // there are.
    const bool entriesToMeet =
        db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM x_import_seen WHERE x_source IN (%1) LIMIT 1)")
                         .arg(others)) > 0;
    // Transfers may meet any other source, not just the other side: a CSV and a QIF file can both
    // list the same move between two accounts.
    auto anyOther = db.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT 1 FROM x_import_seen WHERE x_source < :s OR x_source > :s LIMIT 1)"));
    anyOther.bind(":s", sourceKey(source));
    const bool transfersToMeet = anyOther.next() && anyOther.integer(0) > 0;
    if (!entriesToMeet && !transfersToMeet)
        return;
    // Has to come before the statements below are prepared, since they name x_account, x_amount
    // and x_day.
    if (!seenHasMoney(db)) { // the keys of an older version get their account, amount and day once
        store::Transaction tx(db);
        ensureExchangeTables(db);
        tx.commit();
    }
    // By the keys' (account, amount, day) index, then the entry they made, which must still say so.
    if (entriesToMeet)
        for (store::EntryKind k : {store::EntryKind::Income, store::EntryKind::Expense}) {
            const QString table = QLatin1String(store::infoOf(k).entries);
            // One statement for each kind, as income and expense lie in different tables. The
            // conditions on e repeat those on the key, so an entry whose account, amount or day
            // was changed after its import may no longer match. The comparison in ORDER BY is 1
            // for the line's own day, which puts that day first; the lower id decides after that.
            entries_[int(k)].emplace(db.prepare(
                QStringLiteral("SELECT e.id, e.s_date, e.s_jine, e.s_other, k.x_source FROM x_import_seen k CROSS JOIN "
                               "%1 e ON e.id = k.x_entry WHERE k.x_table = '%1' AND k.x_account = :a AND "
                               "k.x_amount = :m AND k.x_day BETWEEN :d1 AND :d2 AND k.x_source IN (%2) AND "
                               "e.s_zhanghuid = :a AND e.s_jine = :m AND e.s_date BETWEEN :d1 AND :d2 "
                               "ORDER BY e.s_date = :d DESC, e.id")
                    .arg(table, others)));
        }
    if (transfersToMeet)
        transfers_.emplace(db.prepare(QStringLiteral(
            "SELECT t.id, t.zdate, t.zxmoney, t.other, k.x_source FROM x_import_seen k CROSS JOIN s_zhanghuzz t "
            "ON t.id = k.x_entry WHERE k.x_table = 's_zhanghuzz' AND k.x_account = :f AND k.x_amount = :m AND "
            "k.x_day BETWEEN :d1 AND :d2 AND k.x_source <> :s AND t.zh1 = :f AND t.zh2 = :t AND t.zxmoney = :m "
            "AND t.zdate BETWEEN :d1 AND :d2 ORDER BY t.zdate = :d DESC, t.id")));
}

// A line of the 10th meets entries of the 9th to the 11th. Of these the first that is not yet
// taken and whose text fits is returned and marked as taken.
std::optional<SameMoney> SameMoneyFinder::entryFor(const BillLine& line, qint64 account) {
    auto& s = entries_[int(line.kind)];
    if (!s)
        return std::nullopt;
    s->reset();
    s->bind(":a", account)
        .bind(":m", line.amount)
        .bind(":d", line.day)
        .bind(":d1", line.day.addDays(-1))
        .bind(":d2", line.day.addDays(1));
    const QString table = QLatin1String(store::infoOf(line.kind).entries);
    while (s->next()) {
        SameMoney m{table, s->integer(0), sourceName(s->text(4)), s->day(1), s->money(2), s->text(3)};
        // Two equal payments on one day need two entries to match: the second line passes over the
        // entry the first one took. The table name is part of the key because ids are unique only
        // within their table.
        if (taken_.contains(table + QString::number(m.id)))
            continue;
        // The bank's text is always the first argument: the stored note when an app bill is read,
        // the line's own text when a bank file is read. The app's party is then the line's
        // counterparty or the first word of the stored note.
        const bool related = isApp(source_)
                                 ? bankSpeaksOfApp(m.note, sourceKey(source_), line.counterparty)
                                 : bankSpeaksOfApp(lineText(line), s->text(4), m.note.section(QLatin1Char(' '), 0, 0));
        if (!related)
            continue;
        taken_.insert(table + QString::number(m.id));
        return m;
    }
    return std::nullopt;
}

// No text is compared here; both accounts, in the same direction, and the amount must agree, with
// the day at most one off.
std::optional<SameMoney> SameMoneyFinder::transferFor(const BillLine& line, qint64 from, qint64 to) {
    if (!transfers_)
        return std::nullopt;
    transfers_->reset();
    transfers_->bind(":f", from)
        .bind(":t", to)
        .bind(":m", line.amount)
        .bind(":s", sourceKey(source_))
        .bind(":d", line.day)
        .bind(":d1", line.day.addDays(-1))
        .bind(":d2", line.day.addDays(1));
    while (transfers_->next()) {
        SameMoney m{QStringLiteral("s_zhanghuzz"), transfers_->integer(0), sourceName(transfers_->text(4)),
                    transfers_->day(1), transfers_->money(2), transfers_->text(3)};
        if (taken_.contains(m.table + QString::number(m.id)))
            continue;
        taken_.insert(m.table + QString::number(m.id));
        return m;
    }
    return std::nullopt;
}

QString sameMoneyText(const SameMoney& m) {
    // All four texts go into one arg call, so a "%1" inside a note is not taken for a placeholder.
    return QStringLiteral("可能与%1账单中的同一笔重复（%2，%3%4）")
        .arg(m.source, store::dayText(m.day), csvAmount(m.amount),
             m.note.isEmpty() ? QString() : QStringLiteral("，") + m.note);
}

} // namespace exchange
