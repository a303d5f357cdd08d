#pragma once

#include <QDate>
#include <QString>
#include <functional>

// Starting the separate update program and ending this one.
namespace shell::update {

// The update program in the program's folder ("update", with ".exe" on Windows).
QString updateProgramPath();

// Starts the update program detached from the program's folder, without arguments. Whether it
// started is not looked at: the caller ends the program either way.
void startUpdateProgram();

// Ends the program from the message loop (safe before the loop runs: the request is queued).
void endProgram();

// The tools module in `dir` was last changed more than 100 days before `today`.
bool toolsModuleOld(const QString& dir, const QDate& today);

// The automatic update start is due when the tools module in `dir` was last changed more than
// 100 days before `today` and the counting query found more than 100 rows.
bool autoUpdateDue(const QString& dir, const QDate& today, qint64 usageCount);

// Test hooks: replace starting a process and ending the program; empty functions restore both.
struct Hooks {
    std::function<void(const QString& program, const QString& workDir)> start;
    std::function<void()> end;
};
void setHooks(Hooks hooks);

} // namespace shell::update
