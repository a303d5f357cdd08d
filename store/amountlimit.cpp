#include "amountlimit.h"

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

namespace store {

namespace {

// Every money column whose magnitudes a total can add up.
constexpr const char* MoneyColumns[][2] = {
    {"s_shouru", "s_jine"},    {"s_zhichu", "s_jine"},    {"s_zhanghu", "z_zero"}, {"s_zhanghuzz", "zxmoney"},
    {"s_jie_c", "j_chuMoney"}, {"s_jie_r", "j_chuMoney"}, {"s_jie_c_h", "h_jine"}, {"s_jie_r_h", "h_jine"},
    {"s_yushuan", "y_money"},  {"s_jihua_s", "j_jine"},   {"s_jihua_z", "j_jine"},
};

// The sum of all magnitudes is kept by triggers in x_amount_room, so that a save reads one row
// whatever the size of the book. It is kept in two parts, x_high counting whole 2^32 units and
// x_low the rest of each magnitude, so that neither part can leave 64 bits before some 2^31 rows.
QString part(const QString& value, bool high) {
    return QStringLiteral("(ABS(CAST(%1 AS INTEGER)) %2 4294967296)").arg(value, high ? QStringLiteral("/") : QStringLiteral("%"));
}

QString roomChange(const QString& column, const QString& sign, const QString& row) {
    return QStringLiteral("UPDATE x_amount_room SET x_high = x_high %1 %2, x_low = x_low %1 %3;")
        .arg(sign, part(row + QLatin1Char('.') + column, true), part(row + QLatin1Char('.') + column, false));
}

QString insertTrigger(const QString& table, const QString& column) {
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS x_room_%1_i AFTER INSERT ON %1 BEGIN %2 END;\n")
        .arg(table, roomChange(column, QStringLiteral("+"), QStringLiteral("NEW")));
}

QString roomScript() {
    QString sql = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS x_amount_room (id INTEGER PRIMARY KEY CHECK (id = 1), "
        "x_high INTEGER NOT NULL, x_low INTEGER NOT NULL);\n"
        "INSERT OR IGNORE INTO x_amount_room (id, x_high, x_low) VALUES (1, 0, 0);\n");
    QStringList high;
    QStringList low;
    for (const auto& c : MoneyColumns) {
        const QString table = QLatin1String(c[0]);
        const QString column = QLatin1String(c[1]);
        sql += insertTrigger(table, column) +
               QStringLiteral("CREATE TRIGGER IF NOT EXISTS x_room_%1_d AFTER DELETE ON %1 BEGIN %2 END;\n"
                              "CREATE TRIGGER IF NOT EXISTS x_room_%1_u AFTER UPDATE OF %3 ON %1 BEGIN %2 %4 END;\n")
                   .arg(table, roomChange(column, QStringLiteral("-"), QStringLiteral("OLD")), column,
                        roomChange(column, QStringLiteral("+"), QStringLiteral("NEW")));
        high << QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2)").arg(part(column, true), table);
        low << QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2)").arg(part(column, false), table);
    }
    // whatever was stored before the triggers (or while one was missing) is counted once, here
    sql += QStringLiteral("UPDATE x_amount_room SET x_high = %1, x_low = %2;\n")
               .arg(high.join(QStringLiteral(" + ")), low.join(QStringLiteral(" + ")));
    return sql;
}

void keepRoomCounted(Database& db) {
    if (db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                    "name GLOB 'x_room_*'")) == qint64(3 * std::size(MoneyColumns)))
        return;
    static const QString script = roomScript();
    std::optional<Transaction> tx;
    if (sqlite3_get_autocommit(db.handle()))
        tx.emplace(db);
    db.execScript(script);
    if (tx)
        tx->commit();
}

} // namespace

QString amountLimitText() {
    return QStringLiteral("金额不能超过%1元。").arg(Money::fromUnits(Money::MaxUnits).toGrid());
}

void checkRoomForAmount(Database& db, Money amount) {
    const QString refused =
        QStringLiteral("已保存的金额合计太大，再保存这笔金额将无法准确计算合计。请先修改或删除金额过大的记录。");
    __int128 total = amount.units() < 0 ? -static_cast<__int128>(amount.units()) : amount.units();
    try {
        keepRoomCounted(db);
        auto s = db.prepare(QStringLiteral("SELECT x_high, x_low FROM x_amount_room WHERE id = 1"));
        if (s.next())
            total += static_cast<__int128>(s.integer(0)) * (static_cast<__int128>(1) << 32) + s.integer(1);
    } catch (const DbError& e) {
        if (isOverflow(e))
            throw DbError(refused);
        throw;
    }
    if (total > std::numeric_limits<qint64>::max())
        throw DbError(refused);
}

// The entry tables whose inserts a bulk insert counts itself; both keep their amount in s_jine.
constexpr const char* BulkTables[] = {"s_shouru", "s_zhichu"};

BulkEntryRoom::BulkEntryRoom(Database& db) : db_(db) {
    if (sqlite3_get_autocommit(db.handle()))
        throw std::logic_error("BulkEntryRoom outside a transaction");
    keepRoomCounted(db);
    // A trigger on each row makes the engine keep a statement journal for every insert: the
    // import's rows are counted here instead, and a rollback brings the triggers back with it.
    for (const char* table : BulkTables)
        db.execScript(QStringLiteral("DROP TRIGGER IF EXISTS x_room_%1_i;").arg(QLatin1String(table)));
}

void BulkEntryRoom::add(Money amount) {
    // the same parts the trigger adds, so that a later delete takes away exactly what came in
    const qint64 magnitude = amount.units() < 0 ? -amount.units() : amount.units();
    high_ += magnitude / 4294967296LL;
    low_ += magnitude % 4294967296LL;
}

void BulkEntryRoom::finish() {
    db_.prepare(QStringLiteral("UPDATE x_amount_room SET x_high = x_high + :h, x_low = x_low + :l WHERE id = 1"))
        .bind(":h", high_)
        .bind(":l", low_)
        .exec();
    for (const char* table : BulkTables)
        db_.execScript(insertTrigger(QLatin1String(table), QStringLiteral("s_jine")));
    high_ = low_ = 0;
}

bool isOverflow(const DbError& e) {
    return e.message() == QLatin1String("integer overflow");
}

} // namespace store
