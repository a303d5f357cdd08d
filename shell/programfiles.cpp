#include "programfiles.h"

#include "store/appdir.h"
#include "trust/publisherkey.h"

#include <QCoreApplication>
#include <QDir>

namespace shell {

ProgramFiles ProgramFiles::installed() {
    return {QCoreApplication::applicationDirPath(), trust::publisherKey()};
}

QString ProgramFiles::toolsModule() const {
    return QDir(folder).filePath(QLatin1String(store::ToolsModuleFileName));
}

QString ProgramFiles::updateProgram() const {
#ifdef Q_OS_WIN
    return QDir(folder).filePath(QStringLiteral("update.exe"));
#else
    return QDir(folder).filePath(QStringLiteral("update"));
#endif
}

} // namespace shell
