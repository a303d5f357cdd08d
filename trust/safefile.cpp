#include "safefile.h"

#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace trust::files {

namespace {

std::filesystem::path fsPath(const QString& p) {
#ifdef Q_OS_WIN
    return std::filesystem::path(p.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(p).toStdString());
#endif
}

} // namespace

NewFile::NewFile(QString target) : target_(std::move(target)) {}

NewFile::~NewFile() {
    if (temp_) {
        temp_->close();
        QFile::remove(temp_->fileName());
    }
}

bool NewFile::open() {
    // QTemporaryFile creates its file exclusively (O_EXCL, CREATE_NEW) under a random name.
    temp_ = std::make_unique<QTemporaryFile>(target_ + QStringLiteral(".XXXXXX.tmp"));
    temp_->setAutoRemove(false);
    if (temp_->open())
        return true;
    error_ = temp_->errorString();
    temp_.reset();
    return false;
}

QFile& NewFile::file() {
    return *temp_;
}

bool NewFile::finish() {
    if (!temp_)
        return false;
    if (finished_)
        return true;
    if (!temp_->flush() || !sync(*temp_)) {
        error_ = temp_->errorString();
        return false;
    }
    temp_->close();
    if (permissions_ && !temp_->setPermissions(*permissions_)) {
        error_ = temp_->errorString();
        return false;
    }
    finished_ = true;
    return true;
}

QString NewFile::tempPath() const {
    return temp_ ? temp_->fileName() : QString();
}

bool NewFile::commit() {
    if (!finish())
        return false;
    error_ = renameOver(temp_->fileName(), target_);
    if (!error_.isEmpty())
        return false;
    temp_.reset();
    return true;
}

QString replaceWith(const QString& target, const QByteArray& data,
                    std::optional<QFileDevice::Permissions> permissions) {
    NewFile f(target);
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
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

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
    return ec ? QString::fromLocal8Bit(ec.message()) : QString();
}

} // namespace trust::files
