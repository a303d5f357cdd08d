/*
 * Finds the data folder anew on each call, taking the first that applies: the folder set in the
 * program, the environment variable, the user's data folder when installed, the executable's
 * folder. The one stored state is the folder given to setPath, so a file path obtained before that
 * call may point elsewhere.
 */
#include "appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef LILI_INSTALL_MARKER
#define LILI_INSTALL_MARKER ""
#endif

namespace store {

namespace {
QString& configured() {
    static QString dir;
    return dir;
}

QString chosenByUser() {
    if (!configured().isEmpty())
        return configured();
    const QString env = qEnvironmentVariable("LILI_DIR");
    // A relative value is resolved against the current directory at each call: "data" seen from
    // /srv gives /srv/data.
    return env.isEmpty() ? QString() : QDir(env).absolutePath();
}
} // namespace

bool AppDir::isInstalled() {
    // The marker is the desktop entry, relative to the executable's folder (e.g.
    // "../share/applications/x.desktop"); a build folder has none.
    const QString marker = QString::fromUtf8(LILI_INSTALL_MARKER);
    return !marker.isEmpty() && QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(marker));
}

bool AppDir::isUserDataFolder() {
    return chosenByUser().isEmpty() && isInstalled();
}

QString AppDir::path() {
    const QString chosen = chosenByUser();
    if (!chosen.isEmpty())
        return chosen;
    if (isInstalled())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QCoreApplication::applicationDirPath();
}

void AppDir::setPath(const QString& dir) {
    // An empty text clears the choice; passed to QDir it would mean the current directory instead.
    configured() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString AppDir::file(const QString& name) {
    return QDir(path()).filePath(name);
}

} // namespace store
