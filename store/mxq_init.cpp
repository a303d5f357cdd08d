// mxq-init PATH: writes a new database file with the starting data. Never overwrites a file.
#include "appdir.h"
#include "appsettings.h"
#include "bookkey.h"
#include "settings.h"
#include "startingdb.h"

#include "trust/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

// Checks the arguments before touching the disk, then makes the folder and writes the book with a
// key from the password or from the settings. Failures thrown on the way end in the one catch
// block as status 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const char* usage = "用法 / usage: mxq-init [--password-stdin] PATH/mxq.dll\n"
                        "新建一个带初始数据的数据库文件，从不覆盖已有文件；密码读自同一文件夹中的 sys_set.ini。\n"
                        "加上 --password-stdin 时，新账本以标准输入第一行的数据密码保护（至少 8 个字符）。\n"
                        "Creates a database file with the starting data, never over an existing file; its key is "
                        "read from sys_set.ini beside it. With --password-stdin the new book is protected by the "
                        "book password on the first line of standard input (8 characters at least).\n"
                        "退出码 / exit status: 0 已创建 / created, 1 失败 / failed, 2 参数错误 / bad arguments.\n";
    if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    // The counts include the program name. The switch is recognised only before the path; given
    // alone it falls to the check below, since it begins with "-".
    const bool withPassword = args.size() == 3 && args[1] == QLatin1String("--password-stdin");
    // A name starting with "-" is an option this tool does not know, never a file to create.
    if (args.size() != (withPassword ? 3 : 2) || args.last().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "mxq-init: 参数错误 / bad arguments\n%s", usage);
        return 2;
    }
    const QString path = args.last();
    // The key comes from sys_set.ini beside the new file, like the program reads it.
    store::Settings settings(QFileInfo(path).absoluteDir().filePath(QLatin1String(store::SettingsFileName)));
    try {
        // The folder comes first because the database, and the limits when there is a password,
        // are written for a path inside it.
        if (!trust::files::makePrivateFolder(QFileInfo(path).absolutePath()))
            throw std::runtime_error("cannot create the folder");
        if (withPassword) {
            // SecretText wipes its buffer when the block is left, also when a later step throws.
            const store::SecretText password = store::bookkey::readPasswordFromStdin();
            // size() counts UTF-16 units, so a character outside the basic plane counts as two.
            if (password.text().size() < store::bookkey::MinimumLength)
                throw std::runtime_error(QStringLiteral("数据密码至少要有 %1 个字符。/ the book password needs 8 characters "
                                                        "at least").arg(store::bookkey::MinimumLength).toStdString());
            // The same limits go into deriving the key and into writeLimits; if the two differed,
            // the recorded limits would not describe the key this book was made with.
            const store::bookkey::Limits limits = store::bookkey::shippedLimits();
            const store::SecretText key = store::bookkey::newKey(password.text(), limits);
            // writeLimits reports failure by a non-empty text, not an exception, so it is turned
            // into one here. It runs before the database is created, so a failure leaves no book
            // without its limits.
            if (const QString failed = store::bookkey::writeLimits(path, limits); !failed.isEmpty())
                throw std::runtime_error(failed.toStdString());
            store::createStartingDatabase(path, key.text());
            // Last on purpose: the settings record a protected book only once
            // createStartingDatabase has returned without throwing.
            store::bookkey::recordProtected(settings);
        } else {
            store::createStartingDatabase(path, store::appsettings::databasePassword(settings).text());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mxq-init: %s\n", e.what());
        return 1;
    }
    std::printf("created %s\n", qPrintable(QFileInfo(path).absoluteFilePath()));
    return 0;
}
