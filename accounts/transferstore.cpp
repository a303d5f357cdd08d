/*
 * Searches, totals, reads and writes the transfers in s_zhanghuzz. The list and its total are
 * prepared by one helper from the same joins and conditions, so they cover the same rows. Insert
 * and update share one binding helper and must therefore use the same placeholder names.
 */
#include "transferstore.h"

#include "store/sqltext.h"

namespace accounts {

using store::Database;

namespace {

// The joins and conditions shared by the list and its total.
QString fromAndWhere(const TransferFilter& f) {
    // These are inner joins: a transfer with a deleted account appears in neither the list nor the
    // total, while readTransfer, which asks the table alone, still finds it.
    QString sql = QStringLiteral("FROM s_zhanghuzz t "
                                 "JOIN s_zhanghu a1 ON a1.id = t.zh1 "
                                 "JOIN s_zhanghu a2 ON a2.id = t.zh2 "
                                 "WHERE ");
    return sql + store::dayRangeCondition(QStringLiteral("t.zdate"), QStringLiteral("a2.z_name || a1.z_name || t.other"), f);
}

// select gets its following space here, but tail must bring its own, as " ORDER BY" does. The
// condition text and the bound values have to come from the same filter, or placeholders and
// values would not match.
store::Statement prepareFiltered(Database& db, const QString& select, const QString& tail, const TransferFilter& f) {
    auto s = db.prepare(select + QLatin1Char(' ') + fromAndWhere(f) + tail);
    store::bindDayRange(s, f);
    return s;
}

// Binds the five columns a user fills in; updateTransfer has to bind :id itself.
void bindTransfer(store::Statement& s, const TransferFields& f) {
    s.bind(":zh1", f.from).bind(":zh2", f.to).bind(":money", f.amount).bind(":other", f.note).bind(":day", f.day);
}

} // namespace

// Both joined accounts have a z_name, so each gets an alias by which it can be read.
store::Statement searchTransfers(Database& db, const TransferFilter& filter) {
    return prepareFiltered(db, QStringLiteral("SELECT t.*, a1.z_name AS z1_name, a2.z_name AS z2_name"),
                           QStringLiteral(" ORDER BY t.zdate DESC"), filter);
}

store::Money transferTotal(Database& db, const TransferFilter& filter) {
    auto s = prepareFiltered(db, QStringLiteral("SELECT SUM(t.zxmoney)"), QString(), filter);
    return s.next() ? s.money(0) : store::Money();
}

// The result is filled by position: the SELECT follows the members of TransferFields, with the day
// before the note, and not the column order of the INSERT.
std::optional<TransferFields> readTransfer(Database& db, qint64 id) {
    auto s = db.prepare(QStringLiteral("SELECT zh1, zh2, zxmoney, zdate, other FROM s_zhanghuzz WHERE id = :id"));
    s.bind(":id", id);
    if (!s.next())
        return std::nullopt;
    return TransferFields{s.integer(0), s.integer(1), s.money(2), s.day(3), s.text(4)};
}

qint64 insertTransfer(Database& db, const TransferFields& f) {
    auto s = db.prepare(QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney, other, zdate) "
                                       "VALUES (:zh1, :zh2, :money, :other, :day)"));
    bindTransfer(s, f);
    s.exec();
    return db.lastInsertId();
}

void updateTransfer(Database& db, qint64 id, const TransferFields& f) {
    auto s = db.prepare(QStringLiteral("UPDATE s_zhanghuzz SET zxmoney = :money, other = :other, zh1 = :zh1, "
                                       "zh2 = :zh2, zdate = :day WHERE id = :id"));
    bindTransfer(s, f);
    s.bind(":id", id);
    s.exec();
    // Has to be asked right after exec(), before another statement changes the count.
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("该转账记录已不存在，无法保存修改。"));
}

void deleteTransfer(Database& db, qint64 id) {
    db.prepare(QStringLiteral("DELETE FROM s_zhanghuzz WHERE id = :id")).bind(":id", id).exec();
}

} // namespace accounts
