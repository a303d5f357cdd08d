#include "entrystore.h"

#include "store/sqltext.h"

namespace bookkeeping {

namespace {
QString entries(EntryKind kind) {
    return QLatin1String(store::infoOf(kind).entries);
}
QString view(EntryKind kind) {
    return QLatin1String(store::infoOf(kind).view);
}

// A keyword matches the entry's note followed by the names of its account, member and category,
// as one text; when any of them is missing the joined text is NULL and nothing matches. Rather
// than join the names to every entry, they are matched once per combination of category, member
// and account; the note joined with the names is built only for entries whose note holds the
// keyword's first character, which any match beginning in the note needs. Reads columns of `e`,
// the entry table or its view.
QString keywordCondition(EntryKind kind) {
    const QString names = QStringLiteral("(SELECT z_name FROM s_zhanghu WHERE id = e.s_zhanghuid) || "
                                         "(SELECT s_name FROM s_user WHERE id = e.s_userid) || "
                                         "(SELECT f_name FROM %1 WHERE id = e.f_fenleiid)");
    return QStringLiteral("e.s_other IS NOT NULL AND ((e.f_fenleiid, e.s_userid, e.s_zhanghuid) IN "
                          "(SELECT c.id, u.id, a.id FROM %1 c, s_user u, s_zhanghu a WHERE %2) OR (%3 AND %4))")
        .arg(QLatin1String(store::infoOf(kind).categories),
             store::containsKeyword(QStringLiteral("a.z_name || u.s_name || c.f_name")),
             store::containsKeyword(QStringLiteral("e.s_other"), QStringLiteral(":kwstart")),
             store::containsKeyword(QStringLiteral("e.s_other || ") +
                                    names.arg(QLatin1String(store::infoOf(kind).categories))));
}

// The WHERE clause shared by the list and its sum. `scan` reads the whole table in its own order
// instead of the date index: for a range that spans most of the book that is the cheaper way to
// a sum, and the same rows.
QString searchCondition(EntryKind kind, const EntrySearch& search, bool scan = false) {
    QString sql = QStringLiteral("%1e.s_date BETWEEN :from AND :to").arg(scan ? QStringLiteral("+") : QString());
    if (!search.keyword.isEmpty())
        sql += QStringLiteral(" AND ") + keywordCondition(kind);
    return sql;
}

void bindSearch(store::Statement& s, const EntrySearch& search) {
    store::bindDayRange(s, search);
    if (!search.keyword.isEmpty()) {
        // the first character, whole even when it is a surrogate pair
        const int first = search.keyword.at(0).isHighSurrogate() ? 2 : 1;
        s.bind(":kwstart", store::containingPattern(search.keyword.left(first)));
    }
}

// The range reaches over at least half of the days between the first and the last entry.
bool spansMostOfTheBook(store::Database& db, EntryKind kind, const EntrySearch& search) {
    auto s = db.prepare(QStringLiteral("SELECT MIN(s_date), MAX(s_date) FROM %1").arg(entries(kind)));
    if (!s.next())
        return false;
    const QDate first = s.day(0), last = s.day(1);
    if (!first.isValid() || !last.isValid())
        return false;
    const QDate from = qMax(first, search.from), to = qMin(last, search.to);
    return from <= to && 2 * from.daysTo(to) >= first.daysTo(last);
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

store::Statement searchQuery(store::Database& db, EntryKind kind, const EntrySearch& search) {
    // In the order of the date index: the first screen is there after reading as many entries as
    // it shows (or, with a keyword, as it takes to find them).
    auto s = db.prepare(QStringLiteral("SELECT * FROM %1 e WHERE %2 ORDER BY e.s_date DESC, e.id DESC")
                            .arg(view(kind), searchCondition(kind, search)));
    bindSearch(s, search);
    return s;
}

store::Money searchTotal(store::Database& db, EntryKind kind, const EntrySearch& search) {
    // The view joins its names outward on their keys, so it holds each entry exactly once: the
    // table gives the same sum without the joins (the keyword looks the names up itself).
    const bool scan = !search.keyword.isEmpty() && spansMostOfTheBook(db, kind, search);
    auto s = db.prepare(QStringLiteral("SELECT COALESCE(SUM(e.s_jine), 0) FROM %1 e WHERE %2")
                            .arg(entries(kind), searchCondition(kind, search, scan)));
    bindSearch(s, search);
    return s.next() ? s.money(0) : store::Money();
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
