#include "restore.h"
#include "backupfiles.h"

#include "store/database.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace admin {

namespace {

using backups::BackupError;

// Copies src to dst (created anew) and forces it to disk.
void copyWhole(const QString& src, const QString& dst) {
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("无法读取所选文件：%1").arg(in.errorString()));
    QFile out(dst);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(QStringLiteral("无法写入软件文件夹：%1").arg(out.errorString()));
    QByteArray chunk;
    qint64 copied = 0;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            throw BackupError(QStringLiteral("无法写入软件文件夹：%1").arg(out.errorString()));
        copied += chunk.size();
    }
    if (in.error() != QFileDevice::NoError || copied != in.size())
        throw BackupError(QStringLiteral("无法读取所选文件：%1").arg(in.errorString()));
    if (!out.flush())
        throw BackupError(QStringLiteral("无法写入软件文件夹：%1").arg(out.errorString()));
#ifdef Q_OS_WIN
    const bool synced = _commit(out.handle()) == 0;
#else
    const bool synced = ::fsync(out.handle()) == 0;
#endif
    if (!synced)
        throw BackupError(QStringLiteral("无法写入软件文件夹。"));
}

// Removes the staging copy unless it was renamed into place.
struct Staging {
    QString path;
    bool keep = false;
    ~Staging() {
        if (!keep)
            QFile::remove(path);
    }
};

} // namespace

void restoreDatabase(store::Database& current, const QString& chosen, const QString& key) {
    const QString target = current.path();
    if (!QFileInfo(chosen).isFile())
        throw BackupError(QStringLiteral("找不到所选的备份文件。"));

    Staging staging{target + QStringLiteral(".restoring")};
    QFile::remove(staging.path);
    copyWhole(chosen, staging.path);
    try {
        // opens only as our database with this key; every page is then read and checked
        auto copy = store::Database::open(staging.path, key);
        auto check = copy->prepare(QStringLiteral("PRAGMA quick_check"));
        if (!check.next() || check.text(0) != QLatin1String("ok"))
            throw backups::BackupError(check.text(0));
    } catch (const std::exception&) {
        throw BackupError(
            QStringLiteral("所选文件不是本软件的数据库备份（或数据库密码不同），无法还原。现有数据没有任何改动。"));
    }

    // No write of ours may be pending, and none may follow: the connection stays on the old file.
    { store::Transaction idle(current); }
    current.execScript(QStringLiteral("PRAGMA query_only = 1"));
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(staging.path.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        current.execScript(QStringLiteral("PRAGMA query_only = 0"));
        throw BackupError(QStringLiteral("无法替换数据库文件：%1").arg(QString::fromLocal8Bit(ec.message())));
    }
    staging.keep = true;
}

} // namespace admin
