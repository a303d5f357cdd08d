#include "reminders.h"
#include "templatestore.h"

#include <QHash>

namespace recurring {

QList<Reminder> notDismissed(store::Database& db, const QList<Reminder>& reminders) {
    if (reminders.isEmpty() || !tablesExist(db))
        return reminders;
    QHash<QString, QString> dismissed; // a few rows: one per dismissed reminder
    auto s = db.prepare(QStringLiteral("SELECT t_key, t_state FROM x_tixing"));
    while (s.next())
        dismissed.insert(s.text(0), s.text(1));
    QList<Reminder> shown;
    for (const Reminder& r : reminders)
        if (!dismissed.contains(r.key) || dismissed.value(r.key) != r.state)
            shown.append(r);
    return shown;
}

void dismissReminder(store::Database& db, const Reminder& r) {
    ensureTables(db);
    db.prepare(QStringLiteral("INSERT OR REPLACE INTO x_tixing (t_key, t_state) VALUES (:k, :s)"))
        .bind(":k", r.key)
        .bind(":s", r.state)
        .exec();
}

} // namespace recurring
