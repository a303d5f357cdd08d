/*
 * Shared groundwork of the command line tools: common options, argument parsing, opening the book
 * and the two output streams. A tool adds the options to its parser, calls parseArguments and
 * stops if that gives an exit status, then passes the option values to openDatabase. Failures to
 * open are thrown, and errorText turns them into a message.
 */
#include "cli.h"

#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/bookkey.h"
#include "store/database.h"
#include "store/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace exchange::cli {

std::unique_ptr<store::Database> openDatabase(const QString& path, bool passwordFromStdin) {
    // Checked before any password is read, so a mistyped path is reported as such.
    if (!QFileInfo::exists(path))
        throw store::DbError(QStringLiteral("数据库文件“%1”不存在 / no such database file").arg(path));
    if (passwordFromStdin) {
        const store::SecretText password = store::bookkey::readPasswordFromStdin();
        return store::bookkey::openWithPassword(path, password.text());
    }
    const store::Settings settings(QFileInfo(path).absoluteDir().filePath(QLatin1String(store::SettingsFileName)));
    auto db = store::bookkey::openWithTextKey(path, settings);
    // A null result means the text key from the settings is not enough and the book password is
    // needed.
    if (!db)
        throw store::DbError(QStringLiteral("这个账本设有数据密码，请加上 --password-stdin 并从标准输入给出数据密码 / the book "
                                            "has a book password: give it on standard input with --password-stdin"));
    return db;
}

QCommandLineOption passwordStdinOption() {
    return QCommandLineOption(QStringLiteral("password-stdin"),
                              QStringLiteral("从标准输入的第一行读取数据密码（设有数据密码的账本）/ read the book "
                                             "password from the first line of standard input"));
}

QCommandLineOption databaseOption() {
    return QCommandLineOption(QStringLiteral("db"),
                              QStringLiteral("数据库文件 mxq.dll，密码读自同一文件夹中的 sys_set.ini / the database "
                                             "file; its key is read from sys_set.ini beside it"),
                              QStringLiteral("FILE"));
}

QString errorText(const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    // Chinese characters lie above U+3000, so one of them marks a message already meant for the
    // user. Curly quotes such as U+201C lie below and do not count.
    for (QChar c : text)
        if (c.unicode() >= 0x3000)
            return text;
    return QStringLiteral("操作失败。详细信息：") + text;
}

std::optional<int> parseArguments(QCommandLineParser& p, const QCommandLineOption& help, const char* tool) {
    // parse, unlike process, reports errors to the caller instead of ending the program, which
    // leaves the exit status to the tool.
    if (!p.parse(QCoreApplication::arguments())) {
        err() << tool << ": 参数错误 / bad arguments: " << p.errorText() << "\n";
        return 2;
    }
    if (p.isSet(help)) {
        out() << p.helpText();
        return 0;
    }
    return std::nullopt;
}

// One buffered stream for the whole run: a line ending in "\n" may stay in the buffer until the
// stream is flushed or destroyed at exit.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

} // namespace exchange::cli
