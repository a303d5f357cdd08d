#include "entrystore.h"

#include "store/sqltext.h"

namespace bookkeeping {

namespace {
QString entries(EntryKind kind) {
    return QLatin1String(store::tablesOf(kind).entries);
}
QString view(EntryKind kind) {
    return QLatin1String(store::tablesOf(kind).view);
}

// The WHERE clause shared by the list and its sum.
QString searchCondition(const EntrySearch& search) {
    return store::dayRangeCondition(QStringLiteral("s_date"), QStringLiteral("s_other || z_name || s_name || f_name"),
                                    search);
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
    auto s = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY s_date DESC, id DESC")
                            .arg(view(kind), searchCondition(search)));
    store::bindDayRange(s, search);
    return s;
}

store::Money searchTotal(store::Database& db, EntryKind kind, const EntrySearch& search) {
    // The view joins its names outward on their keys, so it holds each entry exactly once: without
    // a keyword, which needs the names, the table gives the same sum from its date index alone.
    const QString source = search.keyword.isEmpty() ? entries(kind) : view(kind);
    auto s = db.prepare(
        QStringLiteral("SELECT COALESCE(SUM(s_jine), 0) FROM %1 WHERE %2").arg(source, searchCondition(search)));
    store::bindDayRange(s, search);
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
