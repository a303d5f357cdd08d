#include "planstore.h"

#include "store/day.h"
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

namespace {
// The plans that meet `chosen` (a condition on the plan table) with what their periods' entries
// add up to.
store::Statement plansWhere(store::Database& db, EntryKind kind, const QString& chosen) {
    const store::EntryKindInfo& k = store::infoOf(kind);
    // The chosen plans' first days and the days after their last days cut the calendar into
    // stretches; every plan covers whole stretches, those that begin within it. Each stretch's
    // entries are summed once, through the table's (s_date, s_jine) index, and each plan adds up
    // the sums of its stretches: an entry is read once however many plans cover it, and no plan
    // walks days. A stretch ends where the next one begins, found through the plans' own start
    // index and their ends; the stretches are summed in a grouped subquery so that they are
    // computed once, not once per plan. Summed from the entry table, not its view: the view's
    // joins are outer joins on keys, so it holds the same entries.
    const QString next = QStringLiteral(
        "(SELECT MIN(x) FROM (SELECT MIN(j_sdate) AS x FROM %1 WHERE j_sdate > day AND %2 "
        "UNION ALL SELECT date(MIN(j_edate), '+1 day') FROM %1 WHERE j_edate >= day AND %2))")
                             .arg(QLatin1String(k.plans), chosen);
    const QString sql =
        QStringLiteral(
            "WITH cuts(day) AS (SELECT j_sdate FROM %2 WHERE %4 UNION SELECT date(j_edate, '+1 day') FROM %2 WHERE %4), "
            "stretches(first, amount) AS (SELECT day, SUM((SELECT SUM(s_jine) FROM %3 WHERE s_date >= day AND s_date < next)) "
            "FROM (SELECT day, %5 AS next FROM cuts) GROUP BY day) "
            "SELECT p.id, p.j_name, p.j_sdate, p.j_edate, p.j_jine, p.j_other, p.j_xx, "
            "%1 AS x_wcjine, p.j_jine - %1 AS x_yujine "
            "FROM %2 p LEFT JOIN stretches s ON s.first BETWEEN p.j_sdate AND p.j_edate "
            "WHERE %4 GROUP BY p.j_sdate, p.id ORDER BY p.j_sdate DESC, p.id DESC")
            .arg(QStringLiteral("COALESCE(SUM(s.amount), 0)"), QLatin1String(k.plans), QLatin1String(k.entries), chosen,
                 next);
    return db.prepare(sql);
}
} // namespace

store::Statement planList(store::Database& db, EntryKind kind, const QDate& from, const QDate& to,
                          const QString& keyword) {
    const store::DayRangeSearch search{from, to, keyword};
    store::Statement st = plansWhere(
        db, kind, store::dayRangeCondition(QStringLiteral("j_sdate"), QStringLiteral("j_name || j_other"), search));
    store::bindDayRange(st, search);
    return st;
}

store::Statement plansEndingBetween(store::Database& db, EntryKind kind, const QDate& first, const QDate& last) {
    store::Statement st = plansWhere(db, kind, QStringLiteral("j_edate BETWEEN :endFirst AND :endLast"));
    st.bind(":endFirst", store::dayText(first));
    st.bind(":endLast", store::dayText(last));
    return st;
}

bool anyPlanEndingBetween(store::Database& db, EntryKind kind, const QDate& first, const QDate& last) {
    auto s = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE j_edate BETWEEN :endFirst AND :endLast LIMIT 1")
                            .arg(QLatin1String(store::infoOf(kind).plans)));
    s.bind(":endFirst", store::dayText(first));
    s.bind(":endLast", store::dayText(last));
    return s.next();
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
