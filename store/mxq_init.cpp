// mxq-init PATH: writes a new database file with the starting data. Never overwrites a file.
#include "appdir.h"
#include "appsettings.h"
#include "settings.h"
#include "startingdb.h"

#include "trust/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mxq-init PATH/mxq.dll\n");
        return 2;
    }
    const QString path = args.at(1);
    // The key comes from sys_set.ini beside the new file, like the program reads it.
    const store::Settings settings(QFileInfo(path).absoluteDir().filePath(QLatin1String(store::SettingsFileName)));
    try {
        if (!trust::files::makePrivateFolder(QFileInfo(path).absolutePath()))
            throw std::runtime_error("cannot create the folder");
        store::createStartingDatabase(path, store::appsettings::databasePassword(settings).text());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mxq-init: %s\n", e.what());
        return 1;
    }
    std::printf("created %s\n", qPrintable(QFileInfo(path).absoluteFilePath()));
    return 0;
}
