#pragma once

class QApplication;

namespace shell {

// Installs Qt's own Chinese texts (the context menu of text fields, the file and folder choosers,
// the calendar's buttons) when the system has them; false when it has not.
bool installQtChineseTexts(QApplication& app);

// The program from start to end: date format, settings, database, login, main window, message
// loop. Returns the process exit code (non-zero when the database could not be opened).
int runProgram(QApplication& app);

} // namespace shell
