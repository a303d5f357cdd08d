#pragma once

#include <QByteArray>
#include <QString>

namespace updater {

// A downloaded file of fewer bytes than this (signature block included) is never put in place.
inline constexpr qint64 MinimumFileBytes = 500;

// One file the updater keeps up to date in the program folder.
struct InstalledFile {
    QString folder;          // the program folder
    QString name;            // the installed file's name
    QString signedName;      // the name the maker signs it under
    bool executable = false; // a new file gets execute rights
    // The version taken as installed when the file has no valid signature beside it (a copy
    // installed by hand or by the package): the updater's own version for the program, none for
    // the module.
    QString baselineVersion;

    QString path() const;          // folder/name
    QString signaturePath() const; // folder/name.sig
    QString journalPath() const;   // folder/name.install: the renames of an install under way
};

enum class InstallResult {
    Installed,     // the payload replaced (or became) the installed file; its .sig beside it
    Unchanged,     // the same version with the same contents is installed already
    Rejected,      // too short, unsigned, the signature does not verify, or another file's name
    NotNewer,      // signed, but not a later version than the installed one
    ReplaceFailed, // verified, but the installed file could not be replaced (in use, no rights)
};

// The version of the installed file: the one its valid .sig names, else the baseline.
QString installedVersion(const InstalledFile& file, const QByteArray& publicKey);

// Checks the downloaded bytes (size, signature against publicKey, the signed name, a later version)
// and writes the verified payload from memory and its signature block (name.sig) as new files that
// replace the installed pair together (trust::files::replaceTogether). The installed file is either the old one or the new
// one, never missing or half written; in every case but Installed it is left as it was.
InstallResult installSignedFile(const QByteArray& download, const InstalledFile& file, const QByteArray& publicKey);

} // namespace updater
