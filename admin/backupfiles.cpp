/*
 * Makes timestamped copies of the open database file and deletes those that have grown old. write
 * checks the folder and the free space, takes the write lock, streams the file through copyFile
 * into a temporary file and commits it under its final name, then deals with the key limits beside
 * it. Pruning is a separate recursive walk that asks isPrunable about each plain file. The two
 * halves share the file extension, so a change to it affects both what is written and what is
 * deleted.
 */
#include "backupfiles.h"

#include "store/appsettings.h"
#include "store/bookkey.h"
#include "store/database.h"
#include "store/settings.h"
#include "trust/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace admin::backups {

QString defaultFolder(bool trailingSeparator) {
#ifdef Q_OS_WIN
    const QString folder = QStringLiteral("D:\\栎栎备份");
#else
    const QString folder = QDir::toNativeSeparators(QDir(QDir::homePath()).filePath(QStringLiteral("栎栎备份")));
#endif
    return trailingSeparator ? folder + QDir::separator() : folder;
}

// trailingSeparator shapes only the fallback handed to readText; it does not add or strip a
// separator on a stored path.
QString folderSetting(const store::Settings& settings, bool trailingSeparator) {
    return settings.readText(QLatin1String(store::mainset::BackupFolder), defaultFolder(trailingSeparator));
}

// 5 March 2024, 09:07:02 gives 20240305_090702.xbak, so names sort by time. Two backups in the
// same second share a name, and the later one replaces the earlier.
QString fileName(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1String(Extension);
}

QString filePath(const QString& folder, const QDateTime& moment) {
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(fileName(moment)));
}

void copyFile(const QString& sourcePath, QFile& out, const QString& cannotOpen, const CopyProgress& progress) {
    QFile source;
    if (const QString problem = trust::files::openRegular(source, sourcePath); !problem.isEmpty())
        throw BackupError(QStringLiteral("%1：%2").arg(cannotOpen, problem));
    qint64 copied = 0;
    QByteArray chunk;
    // Reads 1 MiB at a time: a file of 2.5 MiB reports progress after 1, 2 and 2.5 MiB. An empty
    // source skips the loop, so progress is not called for it.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            throw BackupError(QStringLiteral("无法写入文件：%1").arg(out.errorString()));
        copied += chunk.size();
        if (progress && !progress(copied, source.size()))
            throw BackupError(QStringLiteral("已取消，没有写入任何文件。"));
    }
    // read returns an empty chunk at the end of the file and also on an error, so leaving the loop
    // proves nothing by itself. The byte count is compared as well, to catch a source whose length
    // no longer matches what was copied.
    if (source.error() != QFileDevice::NoError || copied != source.size())
        throw BackupError(QStringLiteral("无法读取文件：%1").arg(source.errorString()));
}

QString write(store::Database& db, const QString& folder, const QDateTime& moment, const RunCopy& run) {
    const QString dir = QDir::fromNativeSeparators(folder.trimmed());
    // A relative path would be resolved against the current working directory, so the copy could
    // land somewhere the user did not choose.
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir) || !QFileInfo(dir).isDir())
        throw FolderError(QStringLiteral("备份文件夹不存在：%1").arg(folder));
    const QString target = filePath(dir, moment);
    // The folder is fine but its disk is too full: say so, not that the folder is wrong.
    auto noRoom = [&](qint64 needed) {
        const QStorageInfo disk(dir);
        // Unknown free space, an invalid disk or a negative count, does not block the backup. In
        // the message the need is rounded up and the free space down, so the two figures always
        // differ: 10 MB needed with one byte less free reads as 10 and 9.
        if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed)
            throw BackupError(
                QStringLiteral("备份文件夹“%1”所在的磁盘空间不足：备份需要 %2 MB，磁盘上只剩 %3 MB。"
                               "请清理这个磁盘或换一个备份文件夹后再试。")
                    .arg(QDir::toNativeSeparators(dir))
                    .arg((needed + (1 << 20) - 1) >> 20)
                    .arg(disk.bytesAvailable() >> 20));
    };
    const qint64 size = QFileInfo(db.path()).size();
    noRoom(size);

    // Holding the write lock keeps other connections from changing the file while it is read, and
    // fails when a write transaction of ours is still open (the file would not be whole).
    store::Transaction lock(db);
    // A link planted at the backup's name is replaced, never written through.
    trust::files::NewFile out(target);
    if (!out.open())
        throw FolderError(QStringLiteral("无法写入备份文件：%1").arg(out.errorString()));
    // Captures locals by reference, and commit follows as soon as run returns. A run callback must
    // therefore wait until the copy has finished, even when it uses another thread, and must let
    // the copy's exceptions through to here.
    auto copy = [&](const CopyProgress& progress) {
        copyFile(db.path(), out.file(), QStringLiteral("无法读取数据库文件"), progress);
    };
    try {
        if (run)
            run(copy);
        else
            copy({});
        if (!out.commit())
            throw BackupError(QStringLiteral("无法写入备份文件：%1").arg(out.errorString()));
    } catch (const BackupError&) {
        noRoom(size); // the disk filled up meanwhile
        throw;
    }
    // A protected book's backup carries the cost limits of its key beside it; its salt is inside.
    if (const auto limits = store::bookkey::readLimits(db.path()))
        store::bookkey::writeLimits(target, *limits);
    else
        QFile::remove(store::bookkey::limitsPath(target));
    return target;
}

QDateTime fileTime(const QFileInfo& info) {
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

// Only the ending of the name is tested, so a backup that was renamed but kept its extension is
// pruned too. A file without a valid time is kept.
bool isPrunable(const QString& fileName, const QDateTime& time, const QDateTime& threshold) {
    const bool backup = fileName.endsWith(QLatin1String(Extension), Qt::CaseInsensitive) ||
                        fileName.endsWith(QLatin1String(Extension) + QStringLiteral(".kdf"), Qt::CaseInsensitive);
    return backup && time.isValid() && time <= threshold;
}

// On 15 March the threshold is 5 March 00:00. A backup from exactly that moment is deleted, while
// one made a second later stays.
QDateTime pruneThreshold(const QDate& today) {
    return QDateTime(today.addDays(-10), QTime(0, 0));
}

} // namespace admin::backups

namespace admin {

namespace {
bool isLink(const QFileInfo& info) {
    return info.isSymLink() || info.isJunction() || info.isShortcut();
}

using TimeOf = std::function<QDateTime(const QFileInfo&)>;

void pruneFolder(const QString& folder, const QDateTime& threshold, const TimeOf& timeOf, int depth) {
    // The root has depth 0, so folders down to depth 64 are searched and deeper ones are left
    // alone, which bounds the recursion.
    if (depth > 64)
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Must come before the isDir and isFile tests, because those look at a link's target and
        // would lead the walk out of the folder.
        if (isLink(entry))
            continue;
        // Folders are entered but not removed, even when they end up empty. A file that cannot be
        // deleted is passed over, since QFile::remove reports failure by its return value and not
        // by an exception.
        if (entry.isDir())
            pruneFolder(entry.filePath(), threshold, timeOf, depth + 1);
        else if (entry.isFile() && backups::isPrunable(entry.fileName(), timeOf(entry), threshold))
            QFile::remove(entry.filePath());
    }
}
} // namespace

void PruneOldBackups(const QString& folder, const QDateTime& threshold) {
    PruneOldBackups(folder, threshold, &backups::fileTime);
}

void PruneOldBackups(const QString& folder, const QDateTime& threshold, const TimeOf& timeOf) {
    try {
        const QString root = QDir::fromNativeSeparators(folder);
        if (!root.isEmpty() && QFileInfo(root).isDir())
            pruneFolder(root, threshold, timeOf, 0);
    } catch (...) {
        // pruning is best effort: a failure ends it without a message
    }
}

} // namespace admin
