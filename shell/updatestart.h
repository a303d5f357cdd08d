#pragma once

#include "programfiles.h"

#include "ui/appcontext.h"

#include <QDate>
#include <QString>
#include <functional>

// Starting the separate update program and ending this one.
namespace shell::update {

// Starts the update program of the program's own folder (never the data folder), detached, in
// that folder, without arguments, when update.sig beside it verifies over the very bytes that are
// run. Returns an empty text when it was started, else the message to show (nothing was started).
// `outside.startProgram`, when set, starts it instead (tests).
QString startUpdateProgram(const ProgramFiles& code, const ui::AppContext::Outside& outside);

// Ends the program from the message loop (safe before the loop runs: the request is queued), or
// calls `outside.endProgram` when set (tests).
void endProgram(const ui::AppContext::Outside& outside);

// The tools module in the program's folder was last changed more than 100 days before `today`.
bool toolsModuleOld(const QString& programFolder, const QDate& today);

// The automatic update start is due when the tools module in the program's folder was last
// changed more than 100 days before `today`, the counting query found more than 100 rows, and
// the last automatic start (`lastStart`, invalid when there was none) is more than 100 days back:
// when the server has nothing newer the module keeps its date, and the program must not end on
// every click.
bool autoUpdateDue(const QString& programFolder, const QDate& today, qint64 usageCount, const QDate& lastStart);

} // namespace shell::update
