#include "entrystore.h"

#include "store/sqltext.h"

#include <algorithm>

namespace bookkeeping {

namespace {
QString entries(EntryKind kind) {
    return QLatin1String(store::infoOf(kind).entries);
}
QString view(EntryKind kind) {
    return QLatin1String(store::infoOf(kind).view);
}

// LIKE folds the case of Latin letters only: a keyword without them is found as typed by instr(),
// which is cheaper than LIKE for the one test every entry of a search goes through.
bool hasLatinLetter(const QString& keyword) {
    return std::any_of(keyword.begin(), keyword.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
}

// A keyword matches the entry's note followed by the names of its account, member and category,
// as one text; when any of them is missing the joined text is NULL and nothing matches. Rather
// than join the names to every entry, an entry matches in one of three ways, the sets of
// combinations of category, member and account and the conditions on the names alone computed
// once a search:
// - within the note: the note holds the keyword and the combination has all three names;
// - within the names: some combination's names hold the keyword, and the entry's is one of them;
// - from the note into the names: only when some combination's names begin with the keyword less
//   its first characters are the note and the names joined, and only for notes holding the
//   keyword's first character.
// Reads columns of `e`, the entry table or its view; :kw is the LIKE pattern, :plain the keyword
// as typed, :kwstart the pattern of its first character.
QString keywordCondition(EntryKind kind, const QString& keyword) {
    const QString categories = QLatin1String(store::infoOf(kind).categories);
    const QString combinations = QStringLiteral("%1 c, s_user u, s_zhanghu a").arg(categories);
    const QString names = QStringLiteral("(a.z_name || u.s_name || c.f_name)");
    auto entryAmong = [&](const QString& condition) {
        return QStringLiteral("(e.f_fenleiid, e.s_userid, e.s_zhanghuid) IN (SELECT c.id, u.id, a.id FROM %1 WHERE %2)")
            .arg(combinations, condition);
    };
    const QString inNote = hasLatinLetter(keyword) ? store::containsKeyword(QStringLiteral("e.s_other"))
                                                   : QStringLiteral("instr(e.s_other, :plain) > 0");
    const QString inNames = store::containsKeyword(names);
    // some names begin with the keyword less its first i characters, for an i from 1 to its length - 1
    const QString crossingNames =
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < length(:plain) - 1) "
                       "SELECT 1 FROM k, %1 WHERE i < length(:plain) AND "
                       "lower(substr(%2, 1, length(:plain) - i)) = lower(substr(:plain, i + 1))")
            .arg(combinations, names);
    const QString entryText = QStringLiteral("e.s_other || (SELECT z_name FROM s_zhanghu WHERE id = e.s_zhanghuid) || "
                                             "(SELECT s_name FROM s_user WHERE id = e.s_userid) || "
                                             "(SELECT f_name FROM %1 WHERE id = e.f_fenleiid)")
                                  .arg(categories);
    // a NULL note fails the tests of the note by itself
    return QStringLiteral("((%1 AND %2) OR (EXISTS (SELECT 1 FROM %3 WHERE %4) AND e.s_other IS NOT NULL AND %5) OR "
                          "(EXISTS (%6) AND %7 AND %8))")
        .arg(inNote, entryAmong(names + QStringLiteral(" IS NOT NULL")), combinations, inNames, entryAmong(inNames),
             crossingNames, store::containsKeyword(QStringLiteral("e.s_other"), QStringLiteral(":kwstart")),
             store::containsKeyword(entryText));
}

// How much of the book a search's range reaches, which decides how it is read: a part through the
// date index; most of it in the table's own order, the cheaper way to every row; the whole of it
// (every dated entry) the same, with no test of the day but that there is one.
enum class Reach { Part, Most, Whole };

Reach reachOf(store::Database& db, EntryKind kind, const EntrySearch& search) {
    // two statements in one: each of MIN and MAX alone is one step in the date index, together
    // they would read all of it
    auto s = db.prepare(
        QStringLiteral("SELECT (SELECT MIN(s_date) FROM %1), (SELECT MAX(s_date) FROM %1)").arg(entries(kind)));
    if (!s.next())
        return Reach::Part;
    const QDate first = s.day(0), last = s.day(1);
    if (!first.isValid() || !last.isValid())
        return Reach::Part;
    if (search.from <= first && last <= search.to)
        return Reach::Whole;
    const QDate from = qMax(first, search.from), to = qMin(last, search.to);
    return from <= to && 2 * from.daysTo(to) >= first.daysTo(last) ? Reach::Most : Reach::Part;
}

// The WHERE clause shared by the list and its sum.
QString searchCondition(EntryKind kind, const EntrySearch& search, Reach reach) {
    QString sql = reach == Reach::Whole  ? QStringLiteral("+e.s_date IS NOT NULL")
                  : reach == Reach::Most ? QStringLiteral("+e.s_date BETWEEN :from AND :to")
                                         : QStringLiteral("e.s_date BETWEEN :from AND :to");
    if (!search.keyword.isEmpty())
        sql += QStringLiteral(" AND ") + keywordCondition(kind, search.keyword);
    return sql;
}

void bindSearch(store::Statement& s, const EntrySearch& search, bool dated = true) {
    if (dated)
        s.bind(":from", search.from).bind(":to", search.to);
    if (!search.keyword.isEmpty()) {
        // the first character, whole even when it is a surrogate pair
        const int first = search.keyword.at(0).isHighSurrogate() ? 2 : 1;
        s.bind(":kw", store::containingPattern(search.keyword))
            .bind(":kwstart", store::containingPattern(search.keyword.left(first)))
            .bind(":plain", search.keyword);
    }
}

void bindEntry(store::Statement& s, const Entry& e) {
    s.bind(":c", e.categoryId)
        .bind(":j", e.amount)
        .bind(":u", e.memberId)
        .bind(":o", e.note) // a null text binds the empty text, never NULL
        .bind(":a", e.accountId)
        .bind(":d", e.day);
}
} // namespace

std::optional<Entry> loadEntry(store::Database& db, EntryKind kind, qint64 id) {
    auto s = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE id = :id").arg(entries(kind)));
    s.bind(":id", id);
    if (!s.next())
        return std::nullopt;
    return Entry{s.integer("f_fenleiid"), s.money("s_jine"),        s.integer("s_userid"),
                 s.text("s_other"),       s.integer("s_zhanghuid"), s.day("s_date")};
}

qint64 insertEntry(store::Database& db, EntryKind kind, const Entry& e) {
    auto s = db.prepare(QStringLiteral("INSERT INTO %1 (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
                                       "VALUES (:c, :j, :u, :o, :a, :d)")
                            .arg(entries(kind)));
    bindEntry(s, e);
    s.exec();
    return db.lastInsertId();
}

void updateEntry(store::Database& db, EntryKind kind, qint64 id, const Entry& e) {
    auto s = db.prepare(QStringLiteral("UPDATE %1 SET f_fenleiid = :c, s_jine = :j, s_userid = :u, s_other = :o, "
                                       "s_zhanghuid = :a, s_date = :d WHERE id = :id")
                            .arg(entries(kind)));
    bindEntry(s, e);
    s.bind(":id", id);
    s.exec();
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("这条记录已不存在，可能已被删除。"));
}

void deleteEntry(store::Database& db, EntryKind kind, qint64 id) {
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(entries(kind))).bind(":id", id).exec();
}

store::Statement frequentCategoriesQuery(store::Database& db, EntryKind kind, const QDate& today, int days) {
    auto s = db.prepare(QStringLiteral("SELECT f_name, f_fenleiid FROM %1 WHERE s_date > :since "
                                       "GROUP BY f_name, f_fenleiid ORDER BY count(id) DESC")
                            .arg(view(kind)));
    s.bind(":since", today.addDays(-days));
    return s;
}

store::Statement searchQuery(store::Database& db, EntryKind kind, const EntrySearch& search,
                             std::optional<bool> anyFound) {
    // In the order of the date index: the first screen is there after reading as many entries as
    // it shows (or, with a keyword, as it takes to find them). A keyword over most of the book
    // that nothing matches would have the whole index walked, every entry looked up. A caller that
    // has summed the search already knows whether there is a list at all; otherwise a first pass
    // in the table's order, which stops at the first match, decides it (LIMIT 0 ends the statement
    // before its walk, -1 leaves it whole).
    QString limit;
    if (anyFound) {
        if (!*anyFound)
            limit = QStringLiteral(" LIMIT 0");
    } else if (!search.keyword.isEmpty()) {
        if (const Reach reach = reachOf(db, kind, search); reach != Reach::Part)
            limit = QStringLiteral(" LIMIT CASE WHEN EXISTS (SELECT 1 FROM %1 e WHERE %2) THEN -1 ELSE 0 END")
                        .arg(entries(kind), searchCondition(kind, search, reach));
    }
    auto s = db.prepare(QStringLiteral("SELECT * FROM %1 e WHERE %2 ORDER BY e.s_date DESC, e.id DESC%3")
                            .arg(view(kind), searchCondition(kind, search, Reach::Part), limit));
    bindSearch(s, search);
    return s;
}

SearchTotal searchTotal(store::Database& db, EntryKind kind, const EntrySearch& search) {
    // The view joins its names outward on their keys, so it holds each entry exactly once: the
    // table gives the same sum without the joins (the keyword looks the names up itself).
    const Reach reach = search.keyword.isEmpty() ? Reach::Part : reachOf(db, kind, search);
    auto s = db.prepare(QStringLiteral("SELECT COALESCE(SUM(e.s_jine), 0), COUNT(*) FROM %1 e WHERE %2")
                            .arg(entries(kind), searchCondition(kind, search, reach)));
    bindSearch(s, search, reach != Reach::Whole);
    if (!s.next())
        return {};
    return {s.money(0), s.integer(1)};
}

QList<DayTotal> dailyTotals(store::Database& db, EntryKind kind, const QDate& from, const QDate& to) {
    // From the table, like the sum without a keyword: the same entries, read from the date index.
    auto s = db.prepare(QStringLiteral("SELECT s_date, SUM(s_jine) FROM %1 WHERE s_date BETWEEN :from AND :to "
                                       "GROUP BY s_date ORDER BY s_date")
                            .arg(entries(kind)));
    s.bind(":from", from).bind(":to", to);
    QList<DayTotal> list;
    while (s.next())
        list << DayTotal{s.day(0), s.money(1)};
    return list;
}

} // namespace bookkeeping
