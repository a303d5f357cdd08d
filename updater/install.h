#pragma once

#include <QByteArray>
#include <QString>

namespace updater {

// A downloaded file of fewer bytes than this (trailer included) is never put in place.
inline constexpr qint64 MinimumFileBytes = 500;

enum class InstallResult {
    Installed,     // the payload replaced (or became) the target
    Rejected,      // too short, unsigned, or the signature does not verify
    ReplaceFailed, // verified, but the target could not be replaced (in use, no rights)
};

// Checks the downloaded file `tempPath` (size, signature against publicKey), cuts its signature
// trailer off and renames it over `targetPath` in one atomic step, so that the installed file is
// either the old one or the new one, never missing or half written. The permissions of an existing
// target carry over; a new target gets execute rights when `executable`. In every case but
// Installed the temporary file is removed and the target is left as it was.
InstallResult installSignedFile(const QString& tempPath, const QString& targetPath, const QByteArray& publicKey,
                                bool executable);

} // namespace updater
