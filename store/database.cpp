#include "database.h"
#include "password.h"
#include "day.h"

#include "trust/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

namespace store {

// ---- Statement ----

Statement::Statement(Database& db, const QString& sql) : db_(&db) {
    Q_ASSERT_X(db.onOwnThread(), "store::Statement", "a connection is used only on the thread that opened it");
    const QByteArray utf8 = sql.toUtf8();
    if (!db.handle())
        db.raise();
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), utf8.size(), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        db.raise();
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), columns_(std::move(other.columns_)) {
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        columns_ = std::move(other.columns_);
        other.stmt_ = nullptr;
    }
    return *this;
}

int Statement::index(const char* name) const {
    const int i = sqlite3_bind_parameter_index(stmt_, name);
    if (i == 0)
        throw DbError(QStringLiteral("statement has no parameter %1").arg(QString::fromUtf8(name)));
    return i;
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK)
        db_->raise();
}

Statement& Statement::bind(const char* name, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(stmt_, index(name), utf8.constData(), utf8.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(const char* name, qint64 value) {
    check(sqlite3_bind_int64(stmt_, index(name), value));
    return *this;
}

Statement& Statement::bind(const char* name, Money value) { return bind(name, value.units()); }

Statement& Statement::bind(const char* name, const QDate& day) {
    if (!day.isValid())
        return bindNull(name);
    return bind(name, dayText(day));
}

Statement& Statement::bindNull(const char* name) {
    check(sqlite3_bind_null(stmt_, index(name)));
    return *this;
}

bool Statement::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Read the message before the reset clears it.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_->handle()));
    sqlite3_reset(stmt_);
    throw DbError(msg);
}

void Statement::exec() {
    while (next()) {
    }
    sqlite3_reset(stmt_);
}

void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(stmt_, col)); }

int Statement::column(const QString& name) const {
    if (columns_.isEmpty()) {
        for (int i = 0; i < columnCount(); ++i)
            columns_.insert(columnName(i).toLower(), i);
    }
    const auto it = columns_.constFind(name.toLower());
    if (it == columns_.constEnd())
        throw DbError(QStringLiteral("no column %1 in result").arg(name));
    return *it;
}

bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

QString Statement::text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    if (!p)
        return QString();
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col));
}

QByteArray Statement::utf8(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    if (!p)
        return QByteArray();
    const QByteArrayView bytes(p, sqlite3_column_bytes(stmt_, col));
    // what the book holds is UTF-8; anything else is mended exactly as text() would read it
    return bytes.isValidUtf8() ? bytes.toByteArray() : QString::fromUtf8(bytes).toUtf8();
}

qint64 Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }

Money Statement::money(int col) const { return Money::fromUnits(sqlite3_column_int64(stmt_, col)); }

std::optional<Money> Statement::moneyOrNull(int col) const {
    if (isNull(col))
        return std::nullopt;
    return money(col);
}

QDate Statement::day(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col)); // NULL for NULL
    return p ? dayFromUtf8(p, sqlite3_column_bytes(stmt_, col)) : QDate();
}

QVariant Statement::value(int col) const {
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, col);
    default:
        return text(col);
    }
}

QString Statement::sql() const { return QString::fromUtf8(sqlite3_sql(stmt_)); }

// ---- Database ----

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

#ifndef Q_OS_WIN
// The engine opens and writes its side files by name, following links: a journal planted beside
// the book as a link (or a FIFO, or another user's file) would be written through, or block the
// start. They are refused, never deleted: what they hold may be the last of a crashed write.
void checkEngineFiles(const QString& book) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString side = book + QLatin1String(suffix);
        struct stat st {};
        if (::lstat(QFile::encodeName(side).constData(), &st) != 0)
            continue;
        QString what;
        if (S_ISLNK(st.st_mode))
            what = QStringLiteral("是一个链接");
        else if (!S_ISREG(st.st_mode))
            what = QStringLiteral("不是普通文件");
        else if (st.st_uid != ::geteuid())
            what = QStringLiteral("属于另一个用户");
        if (!what.isEmpty())
            throw DbError(QStringLiteral("数据库旁边的文件“%1”%2，可能是别人放进数据文件夹的。为了不通过它改写其他文件，"
                                         "没有打开数据库。请检查并移走这个文件后再启动。")
                              .arg(shown(side), what));
    }
}

// Made empty, owner-only, before the engine writes its first byte; an existing name (a link
// included) makes this fail instead of being followed.
void createPrivateFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        throw DbError(QStringLiteral("无法创建文件 %1：%2").arg(shown(path), QString::fromLocal8Bit(std::strerror(errno))));
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!ok) {
        QFile::remove(path);
        throw DbError(QStringLiteral("无法设置文件 %1 的权限。").arg(shown(path)));
    }
}
#endif

// A raw key may carry a salt after the key itself ("x'<key><salt>'"), which the engine writes into
// the file; every later opening needs only the key.
void keepKeyOnly(QByteArray& key) {
    constexpr int WithSalt = 3 + 2 * (32 + 16);
    if (key.size() != WithSalt || !key.startsWith("x'"))
        return;
    QByteArray shorter = key.left(2 + 64) + '\'';
    wipe(key);
    key = shorter;
    key.detach();
    wipe(shorter);
}

void checkBookFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        throw DbError(QStringLiteral("数据库文件“%1”是一个链接，本软件只打开真正的数据库文件，不会通过链接写入。"
                                     "请把链接换成数据库文件本身后再启动。")
                          .arg(shown(path)));
    if (const QString kind = trust::files::nonRegularKind(path); !kind.isEmpty())
        throw DbError(trust::files::notRegularMessage(path, kind));
    if (!info.exists())
        throw DbError(QStringLiteral("找不到数据库文件：%1").arg(info.absoluteFilePath()));
#ifndef Q_OS_WIN
    checkEngineFiles(path);
#endif
}

} // namespace

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    sqlite3_close_v2(db_);
    wipe(key_);
}

void Database::raise() const {
    if (!db_)
        throw DbError(QStringLiteral("数据库连接已关闭。"));
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

void Database::close() {
    sqlite3_close_v2(db_); // statements still open finish on the closed file
    db_ = nullptr;
}

void Database::reopen(const QString& key) {
    auto fresh = open(path_, key);
    std::swap(db_, fresh->db_);
    std::swap(key_, fresh->key_);
    sqlite3_close_v2(fresh->db_);
    fresh->db_ = nullptr;
}

std::unique_ptr<Database> Database::openKeyed(const QString& path, const QString& key, int flags) {
    sqlite3* raw = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    // Each connection is used by one thread at a time (checked in Debug builds), so the engine's
    // own locking around every call is left out: it cost about a tenth of a read's work.
    const int rc = sqlite3_open_v2(file.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Database> db(new Database(raw, path));
    if (rc != SQLITE_OK) {
        const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DbError(QStringLiteral("%1: %2").arg(msg, path));
    }
    QByteArray k = key.toUtf8();
    const int keyed = sqlite3_key(raw, k.constData(), k.size());
    db->key_ = k;
    db->key_.detach(); // its own copy, so that wiping k leaves it
    keepKeyOnly(db->key_);
    wipe(k); // SQLCipher keeps its own copy of what it needs
    if (keyed != SQLITE_OK)
        db->raise();

    // If plain SQLite had won the link, the file would be written in the clear without any error.
    QString version;
    {
        Statement s(*db, QStringLiteral("PRAGMA cipher_version"));
        if (s.next())
            version = s.text(0);
    }
    if (version.isEmpty())
        throw DbError(QStringLiteral("数据库引擎不支持加密（不是 SQLCipher），拒绝打开数据库文件。"));
    if (version.section(QLatin1Char('.'), 0, 0).toInt() >= 4)
        db->execScript(QStringLiteral("PRAGMA cipher_compatibility = 3;"));
    db->execScript(QStringLiteral("PRAGMA cipher_page_size = 4096;"));
    // A wrong key or a file that is no database fails on this first read.
    db->scalarInt(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return db;
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& key) {
    checkBookFile(path);
    auto db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    const qint64 ours = db->scalarInt(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('s_user','sys_sys')"));
    if (ours != 2)
        throw DbError(QStringLiteral("%1 不是本软件的数据库文件。").arg(QFileInfo(path).absoluteFilePath()));
    db->execScript(QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA foreign_keys = OFF; PRAGMA busy_timeout = 3000;"));
    return db;
}

std::unique_ptr<Database> Database::openReader() const {
    QString key = QString::fromUtf8(key_);
    auto db = openKeyed(path_, key, SQLITE_OPEN_READONLY);
    wipe(key);
    db->execScript(QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA busy_timeout = 3000;"));
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& key) {
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw DbError(QStringLiteral("文件已存在，不会覆盖：%1").arg(QFileInfo(path).absoluteFilePath()));
#ifdef Q_OS_WIN
    auto db = openKeyed(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
#else
    // The engine gives its journal the book's rights, so the journal is owner-only too.
    createPrivateFile(path);
    checkEngineFiles(path);
    std::unique_ptr<Database> db;
    try {
        db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
#endif
    db->execScript(QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA foreign_keys = OFF;"));
    return db;
}

void Database::execScript(const QString& sql) {
    Q_ASSERT_X(onOwnThread(), "store::Database", "a connection is used only on the thread that opened it");
    if (!db_)
        raise();
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
        sqlite3_free(err);
        throw DbError(msg);
    }
}

qint64 Database::scalarInt(const QString& sql) {
    Statement s(*this, sql);
    return s.next() ? s.integer(0) : 0;
}

void Database::rekey(const QString& key) {
    if (!db_)
        raise();
    QByteArray k = key.toUtf8();
    const int rc = sqlite3_rekey(db_, k.constData(), k.size());
    if (rc == SQLITE_OK) {
        wipe(key_);
        key_ = k;
        key_.detach();
    }
    wipe(k);
    if (rc != SQLITE_OK)
        raise();
    keepKeyOnly(key_);
}

SecretText Database::key() const {
    return SecretText(QString::fromUtf8(key_));
}

qint64 Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

bool Database::isReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

// ---- Transaction ----

Transaction::Transaction(Database& db) : db_(db) { db_.execScript(QStringLiteral("BEGIN IMMEDIATE")); }

Transaction::~Transaction() {
    if (!done_) {
        char* err = nullptr;
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, &err);
        sqlite3_free(err);
    }
}

void Transaction::commit() {
    db_.execScript(QStringLiteral("COMMIT"));
    done_ = true;
}

ReadTransaction::ReadTransaction(Database& db) : db_(db) {
    if (sqlite3_get_autocommit(db_.handle())) {
        db_.execScript(QStringLiteral("BEGIN"));
        began_ = true;
    }
}

ReadTransaction::~ReadTransaction() {
    if (began_) {
        char* err = nullptr;
        sqlite3_exec(db_.handle(), "COMMIT", nullptr, nullptr, &err);
        sqlite3_free(err);
    }
}

} // namespace store
