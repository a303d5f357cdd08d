/*
 * Swaps the open book for a checked copy of another file. Both entry points copy the source into a
 * staging file beside the book, open, re-key and check that copy, and then hand it to swapIn();
 * restoreDatabase() first has to find the key that opens it. Until swapIn() the book's file is not
 * altered, so a refusal before that needs no undoing. The slow steps go through the caller's `run`
 * when there is one, and otherwise run directly.
 */
#include "restore.h"
#include "backupfiles.h"

#include "store/bookkey.h"
#include "store/database.h"
#include "store/password.h"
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
    // quick_check answers with the single row "ok" when it finds nothing wrong; otherwise its
    // first finding becomes the error text.
    if (!s.next() || s.text(0) != QLatin1String("ok"))
        throw BackupError(s.text(0));
}

// A second name for the current file, so that it can be put back if the swap goes wrong.
QString keepOldFile(const QString& target) {
    const QString kept = target + QStringLiteral(".before-restore");
    // Neither create_hard_link nor QFile::copy overwrites, so a file left from an earlier restore
    // has to go first.
    QFile::remove(kept);
    std::error_code ec;
    std::filesystem::create_hard_link(trust::files::fsPath(target), trust::files::fsPath(kept), ec);
    // A hard link copies no data. File systems without hard links get a full copy instead.
    if (ec && !QFile::copy(target, kept))
        throw BackupError(QStringLiteral("无法在软件文件夹中保留现有数据库的副本，没有还原。现有数据没有任何改动。"));
    return kept;
}

void checkSource(const QString& chosen) {
    if (const QString kind = trust::files::nonRegularKind(chosen); !kind.isEmpty())
        throw BackupError(trust::files::notRegularMessage(chosen, kind));
    if (!QFileInfo(chosen).isFile())
        throw BackupError(QStringLiteral("找不到所选的备份文件。"));
}

// The copy of `source` beside the book, complete on disk.
void copyBeside(store::Database& current, trust::files::NewFile& staging, const QString& source,
                const backups::RunCopy& run) {
    if (!staging.open())
        throw BackupError(QStringLiteral("无法写入软件文件夹：%1").arg(staging.errorString()));
    // The book itself is copied while no write can change it.
    std::optional<store::Transaction> still;
    // QFileInfo compares the files themselves, so another spelling of the same path matches too.
    // `still` is declared outside the lambda and holds its transaction until the function returns.
    if (QFileInfo(source) == QFileInfo(current.path()))
        still.emplace(current);
    // Captures locals by reference, so `run` must have finished the work by the time it returns.
    auto copy = [&](const backups::CopyProgress& progress) {
        backups::copyFile(source, staging.file(), QStringLiteral("无法读取所选文件"), progress);
        if (!staging.finish())
            throw BackupError(QStringLiteral("无法写入软件文件夹：%1").arg(staging.errorString()));
    };
    if (run)
        run(copy);
    else
        copy({});
}

void swapIn(store::Database& current, trust::files::NewFile& staging, const BookReplacement& r) {
    { store::Transaction idle(current); } // fails while a write of ours is still open
    // The key, the path and the second name are secured before the close; a failure up to there
    // leaves the connection open as it was.
    const store::SecretText oldKey = current.key();
    const QString target = current.path();
    const QString kept = keepOldFile(target);
    current.close();
    try {
        if (!staging.commit())
            throw BackupError(staging.errorString());
        // Runs while the connection is closed, so the callback cannot use the book. An exception
        // from it leads to the put-back below.
        if (r.afterSwap)
            r.afterSwap();
        current.reopen(r.newKey);
        check(current);
    } catch (const std::exception& e) {
        // The failure may come from check(), when the new file is already open; Windows would then
        // refuse the rename.
        current.close();
        // An empty result means that the old file is back. Otherwise the message names the kept
        // file, which is left in place for the user.
        const QString back = trust::files::renameOver(kept, target);
        current.reopen(oldKey.text());
        throw BackupError(QStringLiteral("%1失败（%2），%3")
                              .arg(r.step, QString::fromUtf8(e.what()), back.isEmpty()
                                                                    ? QStringLiteral("原有数据已放回，没有任何改动。")
                                                                    : QStringLiteral("原有数据保存在 %1。").arg(kept)));
    }
    QFile::remove(kept);
}

// Opens the copy with `key`, re-keys it to the book's key, reads every page.
void prepareCopy(const QString& copyPath, const QString& key, const QString& newKey) {
    try {
        auto copy = store::Database::open(copyPath, key);
        if (key != newKey)
            copy->rekey(newKey);
        // Checked after the re-key, so that the pages are read as the new key wrote them.
        check(*copy);
    } catch (const store::DbError&) {
        throw BackupError(NotOurs);
    } catch (const BackupError&) {
        throw BackupError(NotOurs);
    }
}

bool opens(const QString& path, const QString& key) {
    try {
        // The opened database is dropped at once, which frees the file for the next key or for
        // prepareCopy().
        store::Database::open(path, key);
        return true;
    } catch (const store::DbError&) {
        return false;
    }
}

} // namespace

void replaceBook(store::Database& current, const BookReplacement& r, const backups::RunCopy& run) {
    checkSource(r.source);
    trust::files::NewFile staging(current.path());
    copyBeside(current, staging, r.source, run);
    auto prepare = [&](const backups::CopyProgress&) { prepareCopy(staging.tempPath(), r.sourceKey, r.newKey); };
    if (run)
        run(prepare);
    else
        prepare({});
    swapIn(current, staging, r);
}

void restoreDatabase(store::Database& current, const QString& chosen, const QStringList& otherKeys,
                     const AskPassword& ask, const backups::RunCopy& run) {
    checkSource(chosen);
    const store::SecretText bookKey = current.key();
    trust::files::NewFile staging(current.path());
    copyBeside(current, staging, chosen, run);

    // The key the backup was made with: the book's own, a text key, or a password asked for.
    std::optional<store::SecretText> found;
    // The book's own key comes first. After a match the remaining keys are passed over without
    // opening the file.
    for (const QString& k : QStringList{bookKey.text()} + otherKeys) {
        if (!found && opens(staging.tempPath(), k))
            found.emplace(QString(k));
    }
    // The backup's own limits count first, then the book's, then the shipped ones, because a key
    // derived with other limits would not match.
    const auto limits = store::bookkey::readLimits(chosen).value_or(
        store::bookkey::readLimits(current.path()).value_or(store::bookkey::shippedLimits()));
    // Calls ask(false) first and ask(true) after each password that opened nothing. Without `ask`
    // the loop is skipped and the backup is refused.
    for (bool again = false; !found && ask; again = true) {
        const auto typed = ask(again);
        if (!typed)
            throw BackupError(NotOurs);
        store::SecretText password(*typed);
        // Only the derivation goes through `run`; the question before it stays on the calling
        // thread, where a dialog may be shown.
        auto derive = [&](const backups::CopyProgress&) {
            store::SecretText derived = store::bookkey::keyFor(staging.tempPath(), password.text(), limits);
            if (opens(staging.tempPath(), derived.text()))
                found.emplace(QString(derived.text()));
            else if (opens(staging.tempPath(), password.text())) // a key sys_set.ini held once
                found.emplace(QString(password.text()));
        };
        if (run)
            run(derive);
        else
            derive({});
    }
    if (!found)
        throw BackupError(NotOurs);

    // re-keyed with the book's salt too, so that the book's password still derives its key
    const store::SecretText newKey = store::bookkey::withSaltOf(bookKey.text(), current.path());
    auto prepare = [&](const backups::CopyProgress&) { prepareCopy(staging.tempPath(), found->text(), newKey.text()); };
    if (run)
        run(prepare);
    else
        prepare({});
    swapIn(current, staging, BookReplacement{chosen, found->text(), newKey.text(), {}, QStringLiteral("还原")});
    current.execScript(QStringLiteral("PRAGMA query_only = 1"));
}

} // namespace admin
