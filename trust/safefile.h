#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

class QTemporaryFile;

// Writing files without following links. A file this program writes is first written to a new
// temporary file beside it, created exclusively under a random name (so that nothing planted at
// that name, a symbolic link least of all, is ever opened), synced to disk and then renamed over
// the target. rename() replaces whatever is at the target, a link included, and never writes
// through it; the target is either the old file or the whole new one.
namespace trust::files {

class NewFile {
public:
    explicit NewFile(QString target);
    ~NewFile(); // removes the temporary file unless committed
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates the temporary file. false when the folder cannot be written to.
    bool open();
    QFile& file();
    // The rights the target gets (the temporary file starts owner-only).
    void setPermissions(QFileDevice::Permissions permissions) { permissions_ = permissions; }
    // Flushes, syncs and closes the temporary file and gives it its rights; the target is not
    // touched yet. false when any step fails.
    bool finish();
    QString tempPath() const;
    // finish(), then renames over the target. false when any step fails; the target is then as it
    // was.
    bool commit();
    // After finish(): the temporary file stays on disk (a journal names it) and is no longer
    // removed by this object. Returns its path.
    QString keep();
    QString errorString() const { return error_; }

private:
    QString target_;
    std::unique_ptr<QTemporaryFile> temp_;
    std::optional<QFileDevice::Permissions> permissions_;
    bool finished_ = false;
    QString error_;
};

// NewFile in one call. Returns an empty text on success, else what went wrong.
QString replaceWith(const QString& target, const QByteArray& data,
                    std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// One file of a replaceTogether().
struct Replacement {
    QString target;
    QByteArray data;
    QFileDevice::Permissions permissions;
};

// Replaces files of one folder (a file and its signature) as one step: every new file is written
// and synced beside its target first, then a journal naming the renames, then the renames; after a
// crash or power cut between them, completePending() on the next start carries the renames out.
// When the first rename fails nothing has changed. Returns an empty text on success.
QString replaceTogether(const QList<Replacement>& files, const QString& journal);

// The journal of a replaceTogether() whose first file is `target`.
inline QString journalOf(const QString& target) {
    return target + QStringLiteral(".install");
}

// Finishes the renames a journal names, if there is one, and removes it. Returns an empty text
// when there was nothing to do or all renames are done.
QString completePending(const QString& journal);

// Opens `path` for writing as a new file: whatever is at that name (a stale file, a planted link)
// is removed first, the link itself and never what it points to, and the file is then created
// exclusively, so that a link placed there in between makes the open fail instead of being
// followed.
bool createFresh(QFile& file, const QString& path);

// Pushes what was written to `file` down to the disk.
bool sync(QFile& file);

// Renames from over to, replacing a file (or link) at `to` in one step, and syncs the folder so
// that the rename itself survives a power cut. Returns an empty text on success, else the
// system's reason.
QString renameOver(const QString& from, const QString& to);

// What is at `path` when it is there but is no regular file ("一个命名管道（FIFO）", "一个文件夹",
// "一个设备", ...), else an empty text. Links are followed: what they lead to counts.
QString nonRegularKind(const QString& path);

// The Chinese sentence that refuses `path` because it is `kind` (from nonRegularKind).
QString notRegularMessage(const QString& path, const QString& kind);

// Opens an existing file for reading without ever blocking: a FIFO, device, folder or socket at
// that name is refused at once (opened non-blocking, then checked on the open descriptor, so that
// what is checked is what is read). Returns an empty text when `file` is open, else the Chinese
// reason (notRegularMessage, or the system's error for a missing or unreadable file).
QString openRegular(QFile& file, const QString& path);

// The whole of a regular file, or nullopt (missing, unreadable, not a regular file).
std::optional<QByteArray> readRegular(const QString& path);

// Creates the folder (and its parents) when missing; a folder it creates is its owner's only.
bool makePrivateFolder(const QString& path);

// `p` as a standard library path, encoded as Qt encodes the names of the files it opens.
std::filesystem::path fsPath(const QString& p);

} // namespace trust::files
