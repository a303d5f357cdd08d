/*
 * Replaces files in one step and opens only regular ones. A NewFile is written beside its target,
 * brought to disk by finish() and renamed over the target by commit(). For several files,
 * replaceTogether() first records the renames in a journal, so that completePending() can carry
 * out the rest after an interruption. Reading goes through openRegular(), which turns away
 * folders, pipes and devices. Functions that return a QString give the error text, empty on
 * success.
 */
#include "safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trust::files {

// Wide characters on Windows and QFile's own byte encoding elsewhere make std::filesystem meet the
// same file as Qt for names outside ASCII.
std::filesystem::path fsPath(const QString& p) {
#ifdef Q_OS_WIN
    return std::filesystem::path(p.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(p).toStdString());
#endif
}

namespace {

#ifndef Q_OS_WIN
// Qt keeps each class of permissions in its own hex digit, owner and user separately; these two
// are merged. 0x6044 gives 6, 4 and 4, that is 0644.
mode_t modeOf(QFileDevice::Permissions p) {
    const auto bits = static_cast<unsigned>(p.toInt());
    return static_cast<mode_t>((((bits >> 12) | (bits >> 8)) & 7) << 6 | ((bits >> 4) & 7) << 3 | (bits & 7));
}

QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("一个命名管道（FIFO）");
    if (S_ISDIR(mode))
        return QStringLiteral("一个文件夹");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("一个设备");
    if (S_ISSOCK(mode))
        return QStringLiteral("一个套接字（socket）");
    return QStringLiteral("一个特殊文件");
}

// The folder's entry of a rename reaches the disk only with the folder itself.
void syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems cannot sync a folder; the rename stands all the same
    ::close(fd);
}
#endif

QString nativeName(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

NewFile::NewFile(QString target) : target_(std::move(target)) {}

// Removes the temporary file of an attempt that was given up. After commit() or keep() temp_ is
// empty and nothing is touched.
NewFile::~NewFile() {
    if (temp_) {
        temp_->close();
        QFile::remove(temp_->fileName());
    }
}

// The file lies beside the target, so the later rename stays within one file system. For "a.db"
// the name looks like "a.db.Ab12Cd.tmp", the form readJournal() insists on.
bool NewFile::open() {
    // QTemporaryFile creates its file exclusively (O_EXCL, CREATE_NEW) under a random name.
    temp_ = std::make_unique<QTemporaryFile>(target_ + QStringLiteral(".XXXXXX.tmp"));
    // The file must outlive this object when keep() hands it over.
    temp_->setAutoRemove(false);
    if (temp_->open())
        return true;
    // Copied before the reset destroys the object that holds the text.
    error_ = temp_->errorString();
    temp_.reset();
    return false;
}

// Valid only between a successful open() and commit() or keep().
QFile& NewFile::file() {
    return *temp_;
}

// May be called again: commit() does so after an earlier finish(), and finished_ makes that a
// no-op.
bool NewFile::finish() {
    if (!temp_)
        return false;
    if (finished_)
        return true;
    // Qt's own buffer has to reach the system first, as the sync below covers only what was handed
    // over.
    if (!temp_->flush()) {
        error_ = temp_->errorString();
        return false;
    }
#ifdef Q_OS_WIN
    if (!sync(*temp_)) {
        error_ = temp_->errorString();
        return false;
    }
    temp_->close();
    if (permissions_ && !temp_->setPermissions(*permissions_)) {
        error_ = temp_->errorString();
        return false;
    }
#else
    // On the descriptor: a name can be swapped for a link between close() and a chmod by path.
    if ((permissions_ && ::fchmod(temp_->handle(), modeOf(*permissions_)) != 0) || !sync(*temp_)) {
        // The condition stops at the first call that fails, so errno still belongs to that one.
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temp_->close();
#endif
    finished_ = true;
    return true;
}

QString NewFile::tempPath() const {
    return temp_ ? temp_->fileName() : QString();
}

bool NewFile::commit() {
    if (!finish())
        return false;
    // If the rename fails, temp_ stays set and the destructor removes the file; the target is as
    // it was.
    error_ = renameOver(temp_->fileName(), target_);
    if (!error_.isEmpty())
        return false;
    temp_.reset();
    return true;
}

// Hands the closed file to the caller, who must rename or remove it. Returns an empty path if none
// was open.
QString NewFile::keep() {
    const QString path = tempPath();
    if (temp_) {
        temp_->close();
        temp_.reset();
    }
    return path;
}

namespace {

// A journal line: "temporary name<TAB>target name", both plain names in the journal's folder.
bool plainName(const QString& name) {
    // Without separators or dot names, a journal line cannot lead out of the journal's folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

struct Rename {
    QString from, to;
};

// No value means that no journal could be read; an empty list means that its content was refused.
// One bad line discards the good ones as well.
std::optional<QList<Rename>> readJournal(const QString& journal) {
    const auto text = readRegular(journal);
    if (!text)
        return std::nullopt;
    const QDir folder = QFileInfo(journal).absoluteDir();
    QList<Rename> renames;
    for (const QString& line : QString::fromUtf8(*text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList names = line.split(QLatin1Char('\t'));
        // Accepts "a.db.Ab12Cd.tmp" with "a.db", but not with "b.db".
        if (names.size() != 2 || !plainName(names[0]) || !plainName(names[1]) ||
            !names[0].startsWith(names[1] + QLatin1Char('.')) || !names[0].endsWith(QLatin1String(".tmp")))
            return QList<Rename>{}; // not ours: nothing in it is acted on
        renames.append({folder.filePath(names[0]), folder.filePath(names[1])});
    }
    return renames;
}

} // namespace

// Can be repeated: a temporary file that is gone counts as renamed. When a rename fails the
// journal stays, so a later call can go on from there.
QString completePending(const QString& journal) {
    const auto renames = readJournal(journal);
    if (!renames)
        return {};
    for (const Rename& r : *renames) {
        if (!QFileInfo::exists(r.from))
            continue; // renamed before the stop
        if (const QString failed = renameOver(r.from, r.to); !failed.isEmpty())
            return failed;
    }
    QFile::remove(journal);
    return {};
}

// The targets must share the journal's folder, because the journal holds bare names.
QString replaceTogether(const QList<Replacement>& files, const QString& journal) {
    if (files.isEmpty())
        return {};
    // An interrupted earlier batch is taken up first, as the journal written below replaces its
    // list.
    completePending(journal);
    std::vector<std::unique_ptr<NewFile>> written;
    QStringList lines;
    for (const Replacement& f : files) {
        auto n = std::make_unique<NewFile>(f.target);
        n->setPermissions(f.permissions);
        // On each early return in this loop the destructors remove the temporary files made so
        // far.
        if (!n->open())
            return n->errorString();
        if (n->file().write(f.data) != f.data.size())
            return n->file().errorString();
        // Each file is on disk before the journal names it, so a resumed batch does not install
        // half-written data.
        if (!n->finish())
            return n->errorString();
        lines << QFileInfo(n->tempPath()).fileName() + QLatin1Char('\t') + QFileInfo(f.target).fileName();
        written.push_back(std::move(n));
    }
    if (const QString failed = replaceWith(journal, lines.join(QLatin1Char('\n')).toUtf8()); !failed.isEmpty())
        return failed;
    // From here on the journal owns the temporary files.
    QStringList temps;
    for (auto& n : written)
        temps << n->keep();
    // The first rename is the last point of retreat: no target has changed yet, so a failure drops
    // the whole batch. After it, the way is only forward, through the journal.
    if (const QString failed = renameOver(temps.first(), files.first().target); !failed.isEmpty()) {
        for (const QString& t : temps)
            QFile::remove(t);
        QFile::remove(journal);
        return failed;
    }
    // Skips the first entry, whose temporary file is already gone, and removes the journal at the
    // end.
    return completePending(journal);
}

QString replaceWith(const QString& target, const QByteArray& data,
                    std::optional<QFileDevice::Permissions> permissions) {
    NewFile f(target);
    // Without them the new file keeps the permissions of the temporary file, not those of the
    // target it replaces.
    if (permissions)
        f.setPermissions(*permissions);
    if (!f.open())
        return f.errorString();
    if (f.file().write(data) != data.size())
        return f.file().errorString();
    if (!f.commit())
        return f.errorString();
    return {};
}

bool createFresh(QFile& file, const QString& path) {
    QFile::remove(path); // unlink: a link goes, what it points to stays
    file.setFileName(path);
    // NewOnly makes this fail if something has appeared under the name since the removal.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

// Expects an open file whose Qt buffer is already flushed.
bool sync(QFile& file) {
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QString renameOver(const QString& from, const QString& to) {
    // rename(2) and MoveFileEx(REPLACE_EXISTING) replace the target in one step; on Windows this
    // fails while the target is in use rather than leaving it half replaced.
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        return QString::fromLocal8Bit(ec.message());
#ifndef Q_OS_WIN
    syncFolderOf(to);
#endif
    return {};
}

QString notRegularMessage(const QString& path, const QString& kind) {
    return QStringLiteral("“%1”不是普通文件，而是%2，本软件不会打开它。请把它移走或换成正确的文件后再试。")
        .arg(nativeName(path), kind);
}

#ifdef Q_OS_WIN
QString nonRegularKind(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QStringLiteral("一个文件夹") : QStringLiteral("一个特殊文件");
}

QString openRegular(QFile& file, const QString& path) {
    if (const QString kind = nonRegularKind(path); !kind.isEmpty())
        return notRegularMessage(path, kind);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法打开文件“%1”：%2").arg(nativeName(path), file.errorString());
    return {};
}

bool makePrivateFolder(const QString& path) {
    return QDir().mkpath(path);
}
#else
// stat() follows links, so a link to a regular file passes. A missing path gives an empty answer
// too and is left for the opening to report.
QString nonRegularKind(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return kindOf(st.st_mode);
}

QString openRegular(QFile& file, const QString& path) {
    // Looked at first so that a device is never opened at all; checked again on the descriptor,
    // which is what gets read.
    if (const QString kind = nonRegularKind(path); !kind.isEmpty())
        return notRegularMessage(path, kind);
    // O_NONBLOCK keeps the call from hanging if a pipe without a writer has taken the name since
    // the first look.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("无法打开文件“%1”：%2").arg(nativeName(path), QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // If fstat() failed, st is still zero and kindOf() falls through to its general wording.
        const QString kind = kindOf(st.st_mode);
        ::close(fd);
        return notRegularMessage(path, kind);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    // On success the QFile closes the descriptor; on failure it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("无法打开文件“%1”：%2").arg(nativeName(path), file.errorString());
    }
    return {};
}

bool makePrivateFolder(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // An existing folder is accepted as it is, with its mode unchanged.
    if (QFileInfo(absolute).isDir())
        return true;
    if (!QDir().mkpath(QFileInfo(absolute).absolutePath()))
        return false;
    // Only the last folder gets mode 0700; parents made above get the default. The second look
    // accepts a folder that another process created in the meantime.
    return ::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0 || QFileInfo(absolute).isDir();
}
#endif

// An empty file gives an empty array, while one that cannot be opened gives no value.
std::optional<QByteArray> readRegular(const QString& path) {
    QFile f;
    if (!openRegular(f, path).isEmpty())
        return std::nullopt;
    return f.readAll();
}

} // namespace trust::files
