#pragma once

#include "timing.h"

#include <QList>
#include <QString>

namespace bench {

// Opens the database at path and times every operation a user waits for, through the same
// functions the screens call. The first row is the floor: one plain full scan summing every
// amount of the entry tables. `only` names one group of rows to time alone (open, home, entries,
// accounts, planning, due, report), after the floor; empty times them all.
QList<Timing> runAll(const QString& path, const QString& key, int runs, const QString& only = QString());

} // namespace bench
