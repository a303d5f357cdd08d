#include "planstore.h"

#include "store/sqltext.h"

namespace planning {

namespace {
void bindPlan(store::Statement& s, const Plan& plan) {
    s.bind(":amount", plan.amount)
        .bind(":start", plan.start)
        .bind(":end", plan.end)
        .bind(":name", plan.name)
        .bind(":note", plan.note);
}
} // namespace

store::Statement planList(store::Database& db, EntryKind kind, const QDate& from, const QDate& to,
                          const QString& keyword) {
    const store::EntryKindInfo& k = store::infoOf(kind);
    const store::DayRangeSearch search{from, to, keyword};
    const QString chosen =
        store::dayRangeCondition(QStringLiteral("j_sdate"), QStringLiteral("j_name || j_other"), search);
    // The entries are first summed per day, in one pass over the table's (s_date, s_jine) index
    // limited to the days the chosen plans cover; each plan then adds up its days. Many long plans
    // thus read each entry once instead of once per plan covering it. Summed from the entry table,
    // not its view: the view's joins are outer joins on keys, so it holds the same entries.
    const QString achieved = QStringLiteral("COALESCE(SUM(d.amount), 0)");
    QString sql =
        QStringLiteral("SELECT p.id, p.j_name, p.j_sdate, p.j_edate, p.j_jine, p.j_other, p.j_xx, "
                       "%1 AS x_wcjine, p.j_jine - %1 AS x_yujine "
                       "FROM %2 p LEFT JOIN (SELECT s_date, SUM(s_jine) AS amount FROM %3 "
                       "WHERE s_date BETWEEN (SELECT MIN(j_sdate) FROM %2 WHERE %4) "
                       "AND (SELECT MAX(j_edate) FROM %2 WHERE %4) GROUP BY s_date) d "
                       "ON d.s_date BETWEEN p.j_sdate AND p.j_edate "
                       "WHERE %4")
            .arg(achieved, QLatin1String(k.plans), QLatin1String(k.entries), chosen);
    sql += QStringLiteral(" GROUP BY p.j_sdate, p.id ORDER BY p.j_sdate DESC, p.id DESC");
    store::Statement st = db.prepare(sql);
    store::bindDayRange(st, search);
    return st;
}

qint64 insertPlan(store::Database& db, EntryKind kind, const Plan& plan) {
    auto s = db.prepare(QStringLiteral("INSERT INTO %1 (j_jine, j_sdate, j_edate, j_name, j_other) "
                                       "VALUES (:amount, :start, :end, :name, :note)")
                            .arg(QLatin1String(store::infoOf(kind).plans)));
    bindPlan(s, plan);
    s.exec();
    return db.lastInsertId();
}

void updatePlan(store::Database& db, EntryKind kind, const Plan& plan) {
    auto s = db.prepare(QStringLiteral("UPDATE %1 SET j_name = :name, j_jine = :amount, j_other = :note, "
                                       "j_edate = :end, j_sdate = :start WHERE id = :id")
                            .arg(QLatin1String(store::infoOf(kind).plans)));
    bindPlan(s, plan);
    s.bind(":id", plan.id);
    s.exec();
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("该计划已不存在，无法保存修改。"));
}

void deletePlan(store::Database& db, EntryKind kind, qint64 id) {
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(QLatin1String(store::infoOf(kind).plans)))
        .bind(":id", id)
        .exec();
}

} // namespace planning
