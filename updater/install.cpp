/*
 * Decides whether a downloaded, signed file may take the place of the installed one, and makes the
 * swap. The download has to pass a size, a signature and a name check. Its version is then
 * compared with that of the installed pair, whose own signature is verified afresh, or with the
 * baseline when that pair proves nothing. The payload and its signature block then go in as one
 * journaled replacement.
 */
#include "install.h"

#include "trust/safefile.h"
#include "trust/signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace updater {

namespace sig = trust::sig;
namespace files = trust::files;

namespace {

// Finishing a pending journal has to come first: a new file read beside its old .sig would fail to
// verify, and the baseline would then pass for the installed version.
std::optional<sig::Manifest> installedManifest(const InstalledFile& file, const QByteArray& publicKey) {
    files::completePending(file.journalPath()); // an install a power cut broke off
    const QFileInfo installed(file.path());
    if (!installed.isFile())
        return std::nullopt;
    const auto data = files::readRegular(file.path());
    const auto signature = files::readRegular(file.signaturePath());
    if (!data || !signature)
        return std::nullopt;
    const auto m = sig::verifyDetached(*data, *signature, publicKey);
    if (!m || m->name != file.signedName)
        return std::nullopt;
    return m;
}

// Ask before the replacement: an existing file hands its rights on, so executable matters for a
// first install alone.
QFileDevice::Permissions newFileRights(const InstalledFile& file) {
    if (QFileInfo::exists(file.path()))
        return QFile::permissions(file.path());
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                 QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (file.executable)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

} // namespace

QString InstalledFile::path() const {
    return QDir(folder).filePath(name);
}

QString InstalledFile::signaturePath() const {
    return path() + QStringLiteral(".sig");
}

QString InstalledFile::journalPath() const {
    return files::journalOf(path());
}

QString installedVersion(const InstalledFile& file, const QByteArray& publicKey) {
    const auto m = installedManifest(file, publicKey);
    return m ? m->version : file.baselineVersion;
}

InstallResult installSignedFile(const QByteArray& download, const InstalledFile& file, const QByteArray& publicKey) {
    if (download.size() < MinimumFileBytes)
        return InstallResult::Rejected;
    const auto verified = sig::verifySigned(download, publicKey);
    if (!verified || verified->manifest.name != file.signedName)
        return InstallResult::Rejected;
    const sig::Manifest& m = verified->manifest;

    // With no valid installed pair the baseline decides. An empty baseline sets no lower bound, so
    // the verified file goes in whatever its version.
    if (const auto installed = installedManifest(file, publicKey)) {
        // The same version with another hash is not Unchanged but goes on to isNewer.
        if (installed->version == m.version && installed->sha512 == m.sha512)
            return InstallResult::Unchanged;
        if (!sig::isNewer(m.version, installed->version))
            return InstallResult::NotNewer;
    } else if (!file.baselineVersion.isEmpty() && !sig::isNewer(m.version, file.baselineVersion)) {
        return InstallResult::NotNewer;
    }

    // What is installed is the payload that was verified, from memory, not a file re-read by name;
    // the file and its signature change together, so that neither is ever beside the other's
    // old partner.
    const auto readable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The download is cut at payloadSize: the bytes before it are the file, the rest its .sig. An
    // empty result counts as success.
    if (!files::replaceTogether({{file.path(), download.left(verified->payloadSize), newFileRights(file)},
                                 {file.signaturePath(), download.mid(verified->payloadSize), readable}},
                                file.journalPath())
             .isEmpty())
        return InstallResult::ReplaceFailed;
    return InstallResult::Installed;
}

} // namespace updater
