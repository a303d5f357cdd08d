#pragma once

#include "store/database.h"
#include "store/entrykind.h"
#include "store/money.h"

#include <QDate>
#include <QString>

namespace planning {

// Income plans and expense plans: one implementation; a plan of a kind counts the entries of
// that kind.
using store::EntryKind;

struct Plan {
    qint64 id = 0; // 0 for a plan not yet stored
    QString name;
    QString note;
    QDate start;
    QDate end;
    store::Money amount;
};

// The plans whose start day lies in [from, to], newest start first; with a keyword, only those
// whose name joined with their note contains it literally (a plan with no name or no note fails).
// Every column of the plan table, plus x_wcjine (the kind's entries dated from j_sdate to j_edate,
// both included; 0 when none) and x_yujine (j_jine − x_wcjine). Each plan's sum is one range read
// of the entries' date index.
store::Statement planList(store::Database& db, EntryKind kind, const QDate& from, const QDate& to,
                          const QString& keyword);

// The same columns for the plans whose last day lies in [first, last] (the reminders' plans
// about to end): only their periods' entries are read.
store::Statement plansEndingBetween(store::Database& db, EntryKind kind, const QDate& first, const QDate& last);
// Whether any plan's last day lies in [first, last]: one look at the plans alone, which spares the
// statement above on the many days when none ends.
bool anyPlanEndingBetween(store::Database& db, EntryKind kind, const QDate& first, const QDate& last);

qint64 insertPlan(store::Database& db, EntryKind kind, const Plan& plan);
void updatePlan(store::Database& db, EntryKind kind, const Plan& plan);
void deletePlan(store::Database& db, EntryKind kind, qint64 id);

} // namespace planning
