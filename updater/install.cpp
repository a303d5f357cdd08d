#include "install.h"

#include "signature.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace updater {

namespace {

std::filesystem::path fsPath(const QString& p) {
#ifdef Q_OS_WIN
    return std::filesystem::path(p.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(p).toStdString());
#endif
}

InstallResult discard(const QString& tempPath, InstallResult why) {
    QFile::remove(tempPath);
    return why;
}

} // namespace

InstallResult installSignedFile(const QString& tempPath, const QString& targetPath, const QByteArray& publicKey,
                                bool executable) {
    QFile temp(tempPath);
    if (!temp.open(QIODevice::ReadOnly))
        return discard(tempPath, InstallResult::Rejected);
    const QByteArray data = temp.readAll();
    temp.close();
    if (data.size() < MinimumFileBytes)
        return discard(tempPath, InstallResult::Rejected);
    const auto payloadSize = sig::verifiedPayloadSize(data, publicKey);
    if (!payloadSize)
        return discard(tempPath, InstallResult::Rejected);

    if (!temp.resize(*payloadSize))
        return discard(tempPath, InstallResult::ReplaceFailed);
    QFileDevice::Permissions perms = temp.permissions();
    if (QFile::exists(targetPath))
        perms = QFile::permissions(targetPath);
    else if (executable)
        perms |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    temp.setPermissions(perms);

    // rename(2) replaces the target atomically; on Windows this is MoveFileEx with REPLACE_EXISTING,
    // which fails while the program runs rather than leaving it half replaced.
    std::error_code ec;
    std::filesystem::rename(fsPath(tempPath), fsPath(targetPath), ec);
    if (ec)
        return discard(tempPath, InstallResult::ReplaceFailed);
    return InstallResult::Installed;
}

} // namespace updater
