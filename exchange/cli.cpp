#include "cli.h"

#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/database.h"
#include "store/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace exchange::cli {

std::unique_ptr<store::Database> openDatabase(const QString& path) {
    if (!QFileInfo::exists(path))
        throw store::DbError(QStringLiteral("数据库文件“%1”不存在 / no such database file").arg(path));
    const store::Settings settings(QFileInfo(path).absoluteDir().filePath(QLatin1String(store::SettingsFileName)));
    return store::Database::open(path, store::appsettings::databasePassword(settings).text());
}

QCommandLineOption databaseOption() {
    return QCommandLineOption(QStringLiteral("db"),
                              QStringLiteral("数据库文件 mxq.dll，密码读自同一文件夹中的 sys_set.ini / the database "
                                             "file; its key is read from sys_set.ini beside it"),
                              QStringLiteral("FILE"));
}

QString errorText(const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    for (QChar c : text)
        if (c.unicode() >= 0x3000)
            return text;
    return QStringLiteral("操作失败。详细信息：") + text;
}

std::optional<int> parseArguments(QCommandLineParser& p, const QCommandLineOption& help, const char* tool) {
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

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

} // namespace exchange::cli
