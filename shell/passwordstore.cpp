/*
 * Gives the login plain blocking calls for reading, writing and removing passwords, either through
 * QtKeychain's asynchronous jobs or in memory. Each keychain call creates a job, and runJob()
 * waits for it; the job's auto-delete flag then tells the caller who frees it.
 */
#include "passwordstore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace shell {

namespace {

// Runs a keychain job and waits for it at most timeoutMs; false on error or time-out. A job that
// times out deletes itself whenever it ends.
bool runJob(QKeychain::Job* job, int timeoutMs) {
    // Kept alive after it ends, so that its error and text can still be read.
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(); its quit() would then come before exec() and be lost,
    // leaving the loop to run until the time-out. Clicks and keys are held back while waiting.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The slot refers to local variables that are gone after the return.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        return false;
    }
    const bool ok = job->error() == QKeychain::NoError;
    return ok;
}

} // namespace

KeychainPasswordStore::KeychainPasswordStore(int timeoutMs, QString service)
    : timeoutMs_(timeoutMs), service_(std::move(service)) {}

QString KeychainPasswordStore::serviceName() { return QStringLiteral("栎栎理财软件"); }

QString KeychainPasswordStore::bookServiceName() { return QStringLiteral("栎栎理财软件 数据密码"); }

std::optional<QString> KeychainPasswordStore::read(const QString& name) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(name);
    if (!runJob(job, timeoutMs_)) {
        // Still false means the job ended with an error and is ours to delete. After a time-out it
        // is true, and deleting here would free the job twice.
        if (job->autoDelete() == false)
            delete job;
        return std::nullopt;
    }
    const QString pwd = job->textData();
    delete job;
    return pwd;
}

bool KeychainPasswordStore::write(const QString& name, const QString& password) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(name);
    job->setTextData(password);
    const bool ok = runJob(job, timeoutMs_);
    // Freed here after success or an error, but not after a time-out.
    if (ok || !job->autoDelete())
        delete job;
    return ok;
}

bool KeychainPasswordStore::remove(const QString& name) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(name);
    const bool ok = runJob(job, timeoutMs_);
    if (ok || !job->autoDelete())
        delete job;
    return ok;
}

std::optional<QString> MemoryPasswordStore::read(const QString& name) {
    if (!answering || !entries.contains(name))
        return std::nullopt;
    return entries.value(name);
}

bool MemoryPasswordStore::write(const QString& name, const QString& password) {
    if (!answering)
        return false;
    entries.insert(name, password);
    return true;
}

bool MemoryPasswordStore::remove(const QString& name) {
    if (!answering)
        return false;
    // Removing a name that is not there also counts as success.
    entries.remove(name);
    return true;
}

} // namespace shell
