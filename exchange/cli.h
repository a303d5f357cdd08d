#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QTextStream>
#include <exception>
#include <memory>
#include <optional>

class QCommandLineParser;

namespace store {
class Database;
}

namespace exchange::cli {

// Opens the database file with the key from sys_set.ini beside it, as the program does, or, with
// `passwordFromStdin`, with the book password read from standard input (wiped after use).
std::unique_ptr<store::Database> openDatabase(const QString& path, bool passwordFromStdin);

// --db FILE and --password-stdin, the same for both tools.
QCommandLineOption databaseOption();
QCommandLineOption passwordStdinOption();

// What a failure says: Chinese texts as they are, the engine's English after "详细信息：".
QString errorText(const std::exception& e);

// Parses the arguments; the exit status when the tool stops here: 2 after an unknown option (told
// on standard error), 0 after --help (printed).
std::optional<int> parseArguments(QCommandLineParser& p, const QCommandLineOption& help, const char* tool);

// Standard output and error as UTF-8 text.
QTextStream& out();
QTextStream& err();

} // namespace exchange::cli
