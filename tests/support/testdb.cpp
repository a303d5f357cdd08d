/*
 * Builds a throwaway database in a temporary folder, with a settings file path beside it, and
 * fills it with rows for the tests. The constructor either makes the starting database and opens
 * it, or creates an empty one with the schema and a single sys_sys row. The add functions insert
 * one row each through db_ and return its id, which later calls take as category, member or
 * account. The last functions count rows and add up amounts for comparison.
 */
#include "testdb.h"

#include "store/appsettings.h"
#include "store/startingdb.h"

#include <QDir>
#include <QStringList>

TestDb::TestDb(Content content) {
    settings_ = std::make_unique<store::Settings>(QDir(dir_.path()).filePath(QStringLiteral("sys_set.ini")));
    // The starting content is written to the file first and then opened with the same key; the
    // other branch keeps the connection that created the file.
    if (content == Content::Starting) {
        store::createStartingDatabase(path(), QString::fromLatin1(Key));
        db_ = store::Database::open(path(), QString::fromLatin1(Key));
    } else {
        db_ = store::Database::create(path(), QString::fromLatin1(Key));
        store::createSchema(*db_);
        db_->execScript(QStringLiteral("INSERT INTO sys_sys (id, isuser, ispwd, isji) VALUES (1, '', '', 0)"));
    }
    // A test's database lives as long as the test: no need to wait for the disk after each statement.
    db_->execScript(QStringLiteral("PRAGMA synchronous = OFF"));
}

QString TestDb::path() const { return QDir(dir_.path()).filePath(QStringLiteral("mxq.dll")); }

// The password goes in exactly as given, so a test can store a hash or a clear value.
qint64 TestDb::addMember(const QString& name, const QString& storedPassword) {
    db_->prepare(QStringLiteral("INSERT INTO s_user (s_name, s_pwd, s_other) VALUES (:n, :p, '')"))
        .bind(":n", name)
        .bind(":p", storedPassword)
        .exec();
    return db_->lastInsertId();
}

// Only the opening amount is set; the derived columns wait for a recomputation.
qint64 TestDb::addAccount(const QString& name, store::Money opening) {
    db_->prepare(QStringLiteral("INSERT INTO s_zhanghu (z_name, z_zero, z_other) VALUES (:n, :z, '')"))
        .bind(":n", name)
        .bind(":z", opening)
        .exec();
    return db_->lastInsertId();
}

qint64 TestDb::addCategory(bool income, const QString& name, qint64 parentId) {
    // SQL parameters cannot stand for a table name, so it is put into the text; the values are
    // bound.
    const QString table = income ? QStringLiteral("s_fl_s") : QStringLiteral("s_fl_z");
    db_->prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (:p, :n)").arg(table))
        .bind(":p", parentId)
        .bind(":n", name)
        .exec();
    // Must be read before the insert below, which would replace the last id with that of the
    // s_yushuan row.
    const qint64 id = db_->lastInsertId();
    // A top-level expense category also gets its row in s_yushuan. The NOT IN condition skips
    // categories that already have one, so repeated calls add no duplicates.
    if (!income && parentId == 0)
        db_->execScript(QStringLiteral(
            "insert into s_yushuan (f_id) select id from s_fl_z where f_id=0 and id not in (select f_id from s_yushuan)"));
    return id;
}

qint64 TestDb::addEntry(bool income, qint64 categoryId, store::Money amount, const QDate& day, qint64 memberId,
                        qint64 accountId, const QString& note) {
    const QString table = income ? QStringLiteral("s_shouru") : QStringLiteral("s_zhichu");
    db_->prepare(QStringLiteral("INSERT INTO %1 (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
                                "VALUES (:c, :j, :u, :o, :a, :d)")
                     .arg(table))
        .bind(":c", categoryId)
        .bind(":j", amount)
        .bind(":u", memberId)
        .bind(":o", note)
        .bind(":a", accountId)
        .bind(":d", day)
        .exec();
    return db_->lastInsertId();
}

qint64 TestDb::count(const QString& table) {
    return db_->scalarInt(QStringLiteral("SELECT count(*) FROM %1").arg(table));
}

qint64 TestDb::keptMagnitudes() {
    // The total is kept in two parts, the high one counting steps of 2^32: high 1 and low 5 give
    // 4294967301.
    return db().scalarInt(QStringLiteral("SELECT x_high * 4294967296 + x_low FROM x_amount_room"));
}

// Adds up the absolute amounts of all the listed columns, so -5 and 3 count as 8.
qint64 TestDb::scannedMagnitudes() {
    QStringList parts;
    for (const char* c : {"s_shouru.s_jine", "s_zhichu.s_jine", "s_zhanghu.z_zero", "s_zhanghuzz.zxmoney",
                          "s_jie_c.j_chuMoney", "s_jie_r.j_chuMoney", "s_jie_c_h.h_jine", "s_jie_r_h.h_jine",
                          "s_yushuan.y_money", "s_jihua_s.j_jine", "s_jihua_z.j_jine"}) {
        const QString column = QString::fromLatin1(c);
        // Each entry is table.column, split at the point. SUM over an empty table is NULL and
        // would make the whole addition NULL, hence COALESCE.
        parts << QStringLiteral("(SELECT COALESCE(SUM(ABS(%1)), 0) FROM %2)")
                     .arg(column.section(QLatin1Char('.'), 1), column.section(QLatin1Char('.'), 0, 0));
    }
    return db().scalarInt(QStringLiteral("SELECT ") + parts.join(QStringLiteral(" + ")));
}
