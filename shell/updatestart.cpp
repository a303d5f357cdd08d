#include "updatestart.h"

#include "store/appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace shell::update {

namespace {
Hooks& hooks() {
    static Hooks h;
    return h;
}
} // namespace

void setHooks(Hooks h) {
    hooks() = std::move(h);
}

QString updateProgramPath() {
#ifdef Q_OS_WIN
    return store::AppDir::file(QStringLiteral("update.exe"));
#else
    return store::AppDir::file(QStringLiteral("update"));
#endif
}

void startUpdateProgram() {
    const QString program = updateProgramPath();
    const QString dir = store::AppDir::path();
    if (hooks().start) {
        hooks().start(program, dir);
        return;
    }
    QProcess::startDetached(program, {}, dir);
}

void endProgram() {
    if (hooks().end) {
        hooks().end();
        return;
    }
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool toolsModuleOld(const QString& dir, const QDate& today) {
    const QFileInfo module(QDir(dir).filePath(QLatin1String(store::ToolsModuleFileName)));
    return module.exists() && module.lastModified().date().daysTo(today) > 100;
}

bool autoUpdateDue(const QString& dir, const QDate& today, qint64 usageCount) {
    return usageCount > 100 && toolsModuleOld(dir, today);
}

} // namespace shell::update
