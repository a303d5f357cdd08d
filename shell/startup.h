#pragma once

class QApplication;
class QString;

namespace store {
class Database;
}

namespace shell {

// Installs Qt's own Chinese texts (the context menu of text fields, the file and folder choosers,
// the calendar's buttons) when the system has them; false when it has not.
bool installQtChineseTexts(QApplication& app);

// What keeps the program from writing to its data folder or to the open database file there, in
// a Chinese sentence for the user; empty when both can be written.
QString writeProblem(const QString& folder, const store::Database& db);

// The program from start to end: date format, settings, database, login, main window, message
// loop. Returns the process exit code (non-zero when the database could not be opened).
int runProgram(QApplication& app);

} // namespace shell
