#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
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

// Opens `path` for writing as a new file: whatever is at that name (a stale file, a planted link)
// is removed first, the link itself and never what it points to, and the file is then created
// exclusively, so that a link placed there in between makes the open fail instead of being
// followed.
bool createFresh(QFile& file, const QString& path);

// Pushes what was written to `file` down to the disk.
bool sync(QFile& file);

// Renames from over to, replacing a file (or link) at `to` in one step. Returns an empty text on
// success, else the system's reason.
QString renameOver(const QString& from, const QString& to);

} // namespace trust::files
