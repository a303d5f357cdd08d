#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

class QFile;
class QFileInfo;

namespace store {
class Database;
class Settings;
} // namespace store

// Backup files: whole copies of the database file named "yyyyMMdd_HHmmss.xbak" in the backup folder.
namespace admin::backups {

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The backup folder itself cannot take a backup: missing, not absolute, not writable.
class FolderError : public BackupError {
public:
    using BackupError::BackupError;
};

// Told the bytes copied so far and the whole; false stops the copy.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;
// Runs the copy, on this thread or, under a progress window, on a worker thread.
using RunCopy = std::function<void(const std::function<void(const CopyProgress&)>& copy)>;

inline constexpr const char* Extension = ".xbak";

// "D:\栎栎备份\" on Windows; elsewhere the folder 栎栎备份 in the user's home. The settings page and
// the backup prompt show it with a trailing separator, the close-time backup reads it without.
QString defaultFolder(bool trailingSeparator = true);
QString folderSetting(const store::Settings& settings, bool trailingSeparator = true);

QString fileName(const QDateTime& moment);
QString filePath(const QString& folder, const QDateTime& moment);

// Copies the whole file at sourcePath into `out` (open for writing). Throws BackupError when the
// source cannot be opened (the message starts with `cannotOpen`), a read or write fails, or the copy
// is shorter than the source.
void copyFile(const QString& sourcePath, QFile& out, const QString& cannotOpen, const CopyProgress& progress = {});

// Copies the open database file whole into folder/fileName(moment), replacing a file of that name.
// The folder must exist (it is not created) and be an absolute path. The copy is taken while no
// write transaction is open and no other connection can write, written under a temporary name and
// renamed into place only when complete, so a failed copy leaves no partial backup.
// A folder on a disk without room for the copy is refused before anything is written, with how
// much is needed. Returns the backup's path; throws FolderError when the folder is wrong, else
// BackupError.
QString write(store::Database& db, const QString& folder, const QDateTime& moment, const RunCopy& run = {});

// The time a backup counts from: its creation time where the file system records it, otherwise
// its last modification.
QDateTime fileTime(const QFileInfo& info);
// A file is pruned when it is a backup (".xbak" in any letter case) or the limits file beside one
// (".xbak.kdf") not younger than the threshold.
bool isPrunable(const QString& fileName, const QDateTime& time, const QDateTime& threshold);
// Midnight that starts the day ten days before today.
QDateTime pruneThreshold(const QDate& today);

} // namespace admin::backups

namespace admin {

// Deletes every backup file under folder, sub-folders included, whose time is not later than the
// threshold. Symbolic links (and junctions) are neither followed nor deleted, so pruning never
// leaves the backup folder. Errors end the walk silently; what was deleted stays deleted.
void PruneOldBackups(const QString& folder, const QDateTime& threshold);
// The same walk with the time of each file taken by `timeOf` (backups::fileTime above).
void PruneOldBackups(const QString& folder, const QDateTime& threshold,
                     const std::function<QDateTime(const QFileInfo&)>& timeOf);

} // namespace admin
