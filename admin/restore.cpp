#include "restore.h"
#include "backupfiles.h"

#include "store/database.h"
#include "trust/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace admin {

namespace {

using backups::BackupError;

const QString NotOurs =
    QStringLiteral("所选文件不是本软件的数据库备份（或数据库密码不同），无法还原。现有数据没有任何改动。");

// Every page of the file is read and checked.
void check(store::Database& db) {
    auto s = db.prepare(QStringLiteral("PRAGMA quick_check"));
    if (!s.next() || s.text(0) != QLatin1String("ok"))
        throw BackupError(s.text(0));
}

std::filesystem::path fsPath(const QString& p) {
    return std::filesystem::path(p.toStdU16String());
}

// A second name for the current file, so that it can be put back if the swap goes wrong.
QString keepOldFile(const QString& target) {
    const QString kept = target + QStringLiteral(".before-restore");
    QFile::remove(kept);
    std::error_code ec;
    std::filesystem::create_hard_link(fsPath(target), fsPath(kept), ec);
    if (ec && !QFile::copy(target, kept))
        throw BackupError(QStringLiteral("无法在软件文件夹中保留现有数据库的副本，没有还原。现有数据没有任何改动。"));
    return kept;
}

} // namespace

void restoreDatabase(store::Database& current, const QString& chosen, const QString& key, const backups::RunCopy& run) {
    const QString target = current.path();
    if (const QString kind = trust::files::nonRegularKind(chosen); !kind.isEmpty())
        throw BackupError(trust::files::notRegularMessage(chosen, kind));
    if (!QFileInfo(chosen).isFile())
        throw BackupError(QStringLiteral("找不到所选的备份文件。"));

    trust::files::NewFile staging(target);
    if (!staging.open())
        throw BackupError(QStringLiteral("无法写入软件文件夹：%1").arg(staging.errorString()));
    // The copy and its check read nothing of the open book: they may run on a worker thread.
    auto prepare = [&](const backups::CopyProgress& progress) {
        backups::copyFile(chosen, staging.file(), QStringLiteral("无法读取所选文件"), progress);
        if (!staging.finish())
            throw BackupError(QStringLiteral("无法写入软件文件夹：%1").arg(staging.errorString()));
        try {
            auto copy = store::Database::open(staging.tempPath(), key);
            check(*copy);
        } catch (const std::exception&) {
            throw BackupError(NotOurs);
        }
    };
    if (run)
        run(prepare);
    else
        prepare({});

    { store::Transaction idle(current); } // fails while a write of ours is still open
    const QString kept = keepOldFile(target);
    current.close();
    try {
        if (!staging.commit())
            throw BackupError(staging.errorString());
        current.reopen(key);
        check(current);
    } catch (const std::exception& e) {
        current.close();
        const QString back = trust::files::renameOver(kept, target);
        current.reopen(key);
        throw BackupError(QStringLiteral("还原失败（%1），%2")
                              .arg(QString::fromUtf8(e.what()), back.isEmpty()
                                                                    ? QStringLiteral("原有数据已放回，没有任何改动。")
                                                                    : QStringLiteral("原有数据保存在 %1。").arg(kept)));
    }
    QFile::remove(kept);
    current.execScript(QStringLiteral("PRAGMA query_only = 1"));
}

} // namespace admin
