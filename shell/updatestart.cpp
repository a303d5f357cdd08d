#include "updatestart.h"
#include "programfiles.h"

#include <QCoreApplication>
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

void startUpdateProgram(const QString& programFolder) {
    const QString program = ProgramFiles{programFolder, {}}.updateProgram();
    const QString dir = programFolder;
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

bool toolsModuleOld(const QString& programFolder, const QDate& today) {
    const QFileInfo module(ProgramFiles{programFolder, {}}.toolsModule());
    return module.exists() && module.lastModified().date().daysTo(today) > 100;
}

bool autoUpdateDue(const QString& programFolder, const QDate& today, qint64 usageCount, const QDate& lastStart) {
    if (usageCount <= 100 || (lastStart.isValid() && lastStart.daysTo(today) <= 100))
        return false;
    return toolsModuleOld(programFolder, today);
}

} // namespace shell::update
