/*
 * Keeps reminders as a sequence of runs, either finished lines or a function that makes them on
 * demand, and filters out those already dismissed. Dismissals are stored in x_tixing as key and
 * state, and a reminder stays hidden only while both match. Reading them does not create the
 * table; dismissReminder asks for it before writing.
 */
#include "reminders.h"
#include "templatestore.h"

namespace recurring {

Reminders::Reminders(std::initializer_list<Reminder> lines) {
    append(QList<Reminder>(lines));
}

void Reminders::append(const Reminder& r) {
    append(QList<Reminder>{r});
}

void Reminders::append(const QList<Reminder>& lines) {
    if (lines.isEmpty())
        return;
    // Only a run of ready lines can be extended; at() would ignore lines added to a run that has
    // `make`.
    if (!runs_.isEmpty() && !runs_.last().make)
        runs_.last().lines += lines;
    else
        runs_.append({0, {}, lines});
    runs_.last().count = runs_.last().lines.size();
    size_ += lines.size();
}

// `make` must be callable, because an empty one marks a run of ready lines.
void Reminders::appendRun(qsizetype count, Make make) {
    if (count <= 0)
        return;
    runs_.append({count, std::move(make), {}});
    size_ += count;
}

Reminder Reminders::at(qsizetype i) const {
    Q_ASSERT(i >= 0 && i < size_);
    for (const Run& r : runs_) {
        if (i < r.count)
            return r.make ? r.make(i) : r.lines.at(i);
        i -= r.count;
    }
    return {};
}

QHash<QString, QString> dismissedStates(store::Database& db) {
    QHash<QString, QString> dismissed;
    if (!tablesExist(db))
        return dismissed;
    auto s = db.prepare(QStringLiteral("SELECT t_key, t_state FROM x_tixing"));
    while (s.next())
        dismissed.insert(s.text(0), s.text(1));
    return dismissed;
}

QList<Reminder> notDismissed(const QHash<QString, QString>& dismissed, const QList<Reminder>& reminders) {
    if (dismissed.isEmpty())
        return reminders;
    QList<Reminder> shown;
    for (const Reminder& r : reminders)
        if (const auto d = dismissed.constFind(r.key); d == dismissed.cend() || *d != r.state)
            shown.append(r);
    return shown;
}

QList<Reminder> notDismissed(store::Database& db, const QList<Reminder>& reminders) {
    if (reminders.isEmpty())
        return reminders;
    return notDismissed(dismissedStates(db), reminders);
}

void dismissReminder(store::Database& db, const Reminder& r) {
    ensureTables(db);
    // t_key is the primary key, so a later dismissal replaces the older state.
    db.prepare(QStringLiteral("INSERT OR REPLACE INTO x_tixing (t_key, t_state) VALUES (:k, :s)"))
        .bind(":k", r.key)
        .bind(":s", r.state)
        .exec();
}

} // namespace recurring
