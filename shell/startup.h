#pragma once

class QApplication;

namespace shell {

// The program from start to end: date format, settings, database, login, main window, message
// loop. Returns the process exit code (non-zero when the database could not be opened).
int runProgram(QApplication& app);

} // namespace shell
