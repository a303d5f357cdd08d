/*
 * Moves the book between a text key and a key derived from a password, or from one password to
 * another. Each operation obtains a new key, has rekey swap in a book encrypted with it, and
 * adjusts the limits file and the settings around that swap. Those steps are ordered so that a
 * failure before the swap can be undone and an interruption after it still leaves a way to open
 * the book.
 */
#include "bookpassword.h"
#include "restore.h"

#include "store/appsettings.h"
#include "store/database.h"
#include "store/password.h"
#include "store/settings.h"

#include <QFile>

namespace admin::bookpassword {

namespace {

using backups::BackupError;
using store::bookkey::Limits;

store::SecretText derive(const QString& password, const Limits& limits, const Options& o) {
    // The key is made inside the callback, which may run on another thread, so it starts out
    // empty. The run option must not return before the work is done, because the key is
    // dereferenced straight afterwards.
    std::optional<store::SecretText> key;
    auto work = [&](const backups::CopyProgress&) { key.emplace(store::bookkey::newKey(password, limits)); };
    if (o.run)
        o.run(work);
    else
        work({});
    return std::move(*key);
}

void rekey(store::Database& db, const QString& newKey, const QString& step, const Options& o) {
    const store::SecretText oldKey = db.key();
    replaceBook(db, BookReplacement{db.path(), oldKey.text(), newKey, o.afterSwap, step}, o.run);
}

} // namespace

void protect(store::Database& db, store::Settings& s, const QString& password, const Limits& limits, const Options& o) {
    // Comes before the swap, because a book under a derived key cannot be opened again without the
    // limits used for the derivation. If the file cannot be written, the book has not been touched
    // yet.
    if (const QString failed = store::bookkey::writeLimits(db.path(), limits); !failed.isEmpty())
        throw BackupError(QStringLiteral("无法写入文件 %1：%2").arg(store::bookkey::limitsPath(db.path()), failed));
    try {
        const store::SecretText key = derive(password, limits, o);
        rekey(db, key.text(), QStringLiteral("设置数据密码"), o);
    } catch (...) {
        QFile::remove(store::bookkey::limitsPath(db.path()));
        throw;
    }
    // Should this write fail, the start-up still asks for the password: the text key no longer
    // opens the book and the .kdf file is there.
    store::bookkey::recordProtected(s);
}

// Neither the limits file nor the settings are written here: the book stays protected, and only
// its key changes.
void change(store::Database& db, const QString& password, const Options& o) {
    const Limits limits = store::bookkey::readLimits(db.path()).value_or(store::bookkey::shippedLimits());
    const store::SecretText key = derive(password, limits, o);
    rekey(db, key.text(), QStringLiteral("修改数据密码"), o);
}

void remove(store::Database& db, store::Settings& s, const Options& o) {
    const store::SecretText key = store::bookkey::randomTextKey();
    // Written first: until the swap, the start-up tries it, fails, and asks for the password.
    store::appsettings::setDatabasePassword(s, key.text());
    try {
        rekey(db, key.text(), QStringLiteral("取消数据密码"), o);
    } catch (...) {
        store::appsettings::removeDatabasePassword(s);
        throw;
    }
    // From here the new text key opens the book at the first try, so an interruption before the
    // flag is cleared or the limits file is gone does not lock anyone out.
    store::appsettings::setBookProtected(s, false);
    QFile::remove(store::bookkey::limitsPath(db.path()));
}

} // namespace admin::bookpassword
