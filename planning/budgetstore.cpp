/*
 * Prepares the two queries that set a month's spending against the budgets, and changes a single
 * budget. The queries are returned with their dates bound and their rows still to be read by the
 * caller, while the update runs at once.
 */
#include "budgetstore.h"

#include <QDate>

namespace planning {

store::Statement budgetList(store::Database& db, int year, int month) {
    const QDate first(year, month, 1);
    // One month on and one day back gives the last day for any month length: 2024-02-01 becomes
    // 2024-03-01, then 2024-02-29.
    const QDate last = first.addMonths(1).addDays(-1);
    store::Statement st = db.prepare(
        QStringLiteral("SELECT m.dlname, m.xxmoney, y.y_money, y.y_money - m.xxmoney AS yu, y.f_id AS xid "
                       "FROM s_yushuan y "
                       "INNER JOIN (SELECT dlid, dlname, SUM(s_jine) AS xxmoney FROM v_zhichu "
                       "            WHERE s_date BETWEEN :first AND :last GROUP BY dlid, dlname) m ON y.f_id = m.dlid "
                       "ORDER BY y.f_id"));
    st.bind(":first", first).bind(":last", last);
    return st;
}

store::Statement budgetSpending(store::Database& db, int year, int month) {
    const QDate first(year, month, 1);
    // The sum is a subquery per budget row, so a budget without spending stays in the result; the
    // left join keeps one whose category row is missing, with a NULL name.
    store::Statement st = db.prepare(QStringLiteral(
        "SELECT y.f_id, p.f_name, y.y_money, (SELECT SUM(e.s_jine) FROM s_fl_z c JOIN s_zhichu e "
        " ON e.f_fenleiid = c.id AND e.s_date BETWEEN :first AND :last WHERE c.f_id = y.f_id) "
        "FROM s_yushuan y LEFT JOIN s_fl_z p ON p.id = y.f_id WHERE y.y_money > 0 ORDER BY y.f_id"));
    st.bind(":first", first).bind(":last", first.addMonths(1).addDays(-1));
    return st;
}

void setBudget(store::Database& db, qint64 categoryId, store::Money amount) {
    db.prepare(QStringLiteral("UPDATE s_yushuan SET y_money = :amount WHERE f_id = :id"))
        .bind(":amount", amount)
        .bind(":id", categoryId)
        .exec();
    // An UPDATE that matches no row is no error in SQL, so only the change count shows that the
    // budget row is gone.
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("该分类的预算记录已不存在，无法保存。请刷新预算列表后再试。"));
}

} // namespace planning
