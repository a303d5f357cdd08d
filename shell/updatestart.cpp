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

bool autoUpdateDue(const QString& dir, const QDate& today, qint64 usageCount, const QDate& lastStart) {
    const QFileInfo module(QDir(dir).filePath(QLatin1String(store::ToolsModuleFileName)));
    if (!module.exists() || usageCount <= 100)
        return false;
    if (lastStart.isValid() && lastStart.daysTo(today) <= 100)
        return false;
    return module.lastModified().date().daysTo(today) > 100;
}

} // namespace shell::update
