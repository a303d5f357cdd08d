#pragma once

#include "dberror.h"
#include "money.h"
#include "password.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <thread>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Database;

// A prepared statement with :named parameters. Values a user typed are always bound, never spliced.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const char* name, const QString& value); // a null QString binds the empty text
    Statement& bind(const char* name, const char* value) { return bind(name, QString::fromUtf8(value)); }
    Statement& bind(const char* name, qint64 value);
    Statement& bind(const char* name, int value) { return bind(name, static_cast<qint64>(value)); }
    Statement& bind(const char* name, Money value);
    Statement& bind(const char* name, const QDate& day);
    Statement& bindNull(const char* name);

    // Steps once; true while a row is there to read.
    bool next();
    // Runs a statement that returns no rows (or ignores them).
    void exec();
    // Back to the start, keeping the bindings.
    void reset();

    int columnCount() const;
    QString columnName(int col) const;
    int column(const QString& name) const; // throws DbError when the result has no such column

    bool isNull(int col) const;
    QString text(int col) const; // NULL reads as empty text
    QByteArray utf8(int col) const; // text() as UTF-8, without going through QString
    qint64 integer(int col) const; // NULL reads as 0
    Money money(int col) const; // NULL reads as 0
    std::optional<Money> moneyOrNull(int col) const;
    QDate day(int col) const; // NULL or not a day: invalid QDate
    QVariant value(int col) const; // null QVariant, qint64, double or QString, as stored

    bool isNull(const QString& c) const { return isNull(column(c)); }
    QString text(const QString& c) const { return text(column(c)); }
    qint64 integer(const QString& c) const { return integer(column(c)); }
    Money money(const QString& c) const { return money(column(c)); }
    std::optional<Money> moneyOrNull(const QString& c) const { return moneyOrNull(column(c)); }
    QDate day(const QString& c) const { return day(column(c)); }

    QString sql() const;

private:
    int index(const char* name) const;
    void check(int rc) const;

    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    mutable QHash<QString, int> columns_;
};

// One open, keyed SQLCipher database file.
class Database {
public:
    // Opens an existing file with the given key. Checks that the engine really is SQLCipher and reads
    // the schema once, so that a wrong key or a foreign file fails here. Never creates or changes the file.
    static std::unique_ptr<Database> open(const QString& path, const QString& key);
    // Creates a new, empty encrypted file; refuses when the file already exists.
    static std::unique_ptr<Database> create(const QString& path, const QString& key);
    // A second connection to the same file, with the same key and settings, for reading only: what
    // a worker thread uses, since a connection is used only on the thread that opened it.
    std::unique_ptr<Database> openReader() const;

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(const QString& sql) { return Statement(*this, sql); }
    // Runs one or more statements without parameters (schema scripts, fixed statements).
    void execScript(const QString& sql);
    // Runs one statement without parameters and returns the first column of its first row as integer.
    qint64 scalarInt(const QString& sql);

    // Closes the connection, so that the file can be replaced where an open file cannot be renamed
    // over (Windows). Until reopen(), every statement fails with an error.
    void close();
    // Opens the same file again with `key`, checked as open() checks it; throws DbError and stays
    // closed on failure.
    void reopen(const QString& key);

    // Encrypts the whole file with another key (PRAGMA rekey); the connection goes on with it.
    void rekey(const QString& key);
    // The key this connection was opened with, for opening a copy of the file the same way.
    SecretText key() const;

    qint64 lastInsertId() const;
    int changes() const;
    // The engine opened the file for reading only (it is write-protected); every write would fail.
    bool isReadOnly() const;
    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }
    // Debug builds check on every statement that it runs on the thread that opened the connection.
    bool onOwnThread() const { return std::this_thread::get_id() == thread_; }
    // Hands a connection opened on a worker thread (to derive the key there) to the calling thread.
    void adoptByThisThread() { thread_ = std::this_thread::get_id(); }

    [[noreturn]] void raise() const; // throws DbError with the engine's last message

private:
    Database(sqlite3* db, QString path);
    static std::unique_ptr<Database> openKeyed(const QString& path, const QString& key, int flags);

    sqlite3* db_ = nullptr;
    QString path_;
    QByteArray key_; // for openReader(); wiped when the connection goes
    std::thread::id thread_ = std::this_thread::get_id();
};

// Runs the statements between its creation and commit() as one; rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

// Holds one read lock over many reading statements, so that each one does not lock and check the
// file again; does nothing inside a transaction already open. For reads only: it ends with COMMIT.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
    bool began_ = false;
};

} // namespace store
