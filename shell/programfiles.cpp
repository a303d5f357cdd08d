/*
 * Locates the program's own files beside the running executable and hands out their bytes only
 * after a signature check. Each failed step ends in nullopt, so a caller never sees unverified
 * content.
 */
#include "programfiles.h"

#include "store/appdir.h"
#include "trust/publisherkey.h"
#include "trust/safefile.h"
#include "trust/signature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

namespace shell {

std::optional<QByteArray> ProgramFiles::readChecked(QFile& file, const QString& path) const {
    if (!trust::files::openRegular(file, path).isEmpty())
        return std::nullopt;
    QByteArray bytes = file.readAll();
    const auto block = trust::files::readRegular(path + QStringLiteral(".sig"));
    if (!block)
        return std::nullopt;
    const auto manifest = trust::sig::verifyDetached(bytes, *block, publisherKey);
    // A good signature is not enough: the signed name must match too, or a validly signed update
    // program copied over the tools module would pass as that module.
    if (!manifest || manifest->name != QFileInfo(path).fileName())
        return std::nullopt;
    if (afterCheck)
        afterCheck();
    return bytes;
}

} // namespace shell
