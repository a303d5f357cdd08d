#include "appdir.h"

#include <QCoreApplication>
#include <QDir>

namespace store {

namespace {
QString& configured() {
    static QString dir;
    return dir;
}
} // namespace

QString AppDir::path() {
    if (!configured().isEmpty())
        return configured();
    const QString env = qEnvironmentVariable("LILI_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void AppDir::setPath(const QString& dir) { configured() = dir.isEmpty() ? QString() : QDir(dir).absolutePath(); }

QString AppDir::file(const QString& name) { return QDir(path()).filePath(name); }

} // namespace store
