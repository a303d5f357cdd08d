#pragma once

#include "store/database.h"

#include <QList>
#include <QString>

namespace recurring {

// One line of "提醒". `key` names what it is about (a loan, a month's budget, a plan); `state`
// holds the figures it was raised for, so that a dismissed reminder comes back when they change.
struct Reminder {
    QString key;
    QString state;
    QString text;
};

// The reminders that were not dismissed in their present state.
QList<Reminder> notDismissed(store::Database& db, const QList<Reminder>& reminders);
void dismissReminder(store::Database& db, const Reminder& r);

} // namespace recurring
