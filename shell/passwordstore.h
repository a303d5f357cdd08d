#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace shell {

// Where the remembered login password lives: the operating system's per-user secret store,
// under the member's name. Never the database or a file of the program.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    virtual std::optional<QString> read(const QString& name) = 0;
    // Both return false when the store did not answer; the login goes on without it.
    virtual bool write(const QString& name, const QString& password) = 0;
    virtual bool remove(const QString& name) = 0;
};

// The secret store through QtKeychain. Every call gives up after timeoutMs: a keyring that wants
// to prompt, or no secret service at all, must never hang the login.
class KeychainPasswordStore : public PasswordStore {
public:
    explicit KeychainPasswordStore(int timeoutMs = 3000, QString service = serviceName());
    std::optional<QString> read(const QString& name) override;
    bool write(const QString& name, const QString& password) override;
    bool remove(const QString& name) override;

    static QString serviceName();
    // Where book passwords are remembered, under the book's path: apart from the members' names.
    static QString bookServiceName();

private:
    int timeoutMs_;
    QString service_;
};

// For tests: passwords in memory; `answering = false` behaves like a store that never answers.
class MemoryPasswordStore : public PasswordStore {
public:
    std::optional<QString> read(const QString& name) override;
    bool write(const QString& name, const QString& password) override;
    bool remove(const QString& name) override;

    QHash<QString, QString> entries;
    bool answering = true;
};

} // namespace shell
