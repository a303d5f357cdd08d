/*
 * Finds which of the book's folder and files have permissions for group or others, and takes those
 * away. Both public functions work from one candidate list, and makeFilesPrivate changes only what
 * filesOthersCanRead reports. On Windows both return an empty list.
 */
#include "privatefiles.h"

#include "appdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace store {

namespace {

// The folder first, then each file that is there and no link.
QStringList candidates(const QString& bookPath) {
    // Absolute paths throughout, so a relative book path still yields its real folder. The three
    // suffixes are SQLite's side files, which exist only at times.
    const QFileInfo book(bookPath);
    QStringList out{book.absolutePath()};
    const QString settings = QDir(book.absolutePath()).filePath(QLatin1String(SettingsFileName));
    for (const QString& f : {book.absoluteFilePath(), book.absoluteFilePath() + QStringLiteral("-journal"),
                             book.absoluteFilePath() + QStringLiteral("-wal"),
                             book.absoluteFilePath() + QStringLiteral("-shm"), settings}) {
        const QFileInfo info(f);
        if (info.exists() && !info.isSymLink())
            out << f;
    }
    return out;
}

} // namespace

#ifdef Q_OS_WIN
QStringList filesOthersCanRead(const QString&) {
    return {}; // the user's profile folder keeps others out
}
QStringList makeFilesPrivate(const QString&) {
    return {};
}
#else
QStringList filesOthersCanRead(const QString& bookPath) {
    QStringList open;
    for (const QString& f : candidates(bookPath)) {
        struct stat st {};
        // 077 covers every group and other bit: 0640 leaves 040 and is listed, 0600 leaves 0 and
        // is not. What cannot be examined is left out.
        if (::stat(QFile::encodeName(f).constData(), &st) == 0 && (st.st_mode & 077) != 0)
            open << f;
    }
    return open;
}

QStringList makeFilesPrivate(const QString& bookPath) {
    QStringList failed;
    const QStringList open = filesOthersCanRead(bookPath);
    for (const QString& f : open) {
        // The folder leads the list only if it was open itself; otherwise the first entry is a
        // file, hence the isDir test. It needs 0700, since without the x bit the files inside
        // could not be reached.
        if (f == open.first() && QFileInfo(f).isDir()) {
            if (::chmod(QFile::encodeName(f).constData(), 0700) != 0)
                failed << f;
            continue;
        }
        // on the descriptor, never through a link swapped in meanwhile
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        // The order matters: fstat needs a valid descriptor, and the mode is changed only once it
        // is known to be a regular file. O_NONBLOCK above keeps the open from waiting on a pipe,
        // which is then refused here.
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fchmod(fd, 0600) != 0)
            failed << f;
        // Also reached after a failed check, so the descriptor does not leak.
        if (fd >= 0)
            ::close(fd);
    }
    return failed;
}
#endif

} // namespace store
