#include "cli.h"

#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/database.h"
#include "store/settings.h"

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

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

} // namespace exchange::cli
