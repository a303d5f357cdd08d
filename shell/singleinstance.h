#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace shell {

// One running program per data folder. The first start holds a lock file in the folder and
// listens on a local socket named after it; a later start on the same folder asks that program to
// bring its window to the front and ends. A lock left by a program that crashed is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process may go on: it holds the lock, or the folder cannot hold one (then
    // nothing is guarded, as before). False when another program holds it.
    bool acquire();

    // Asks the program holding the lock to come to the front; returns the name of the window it
    // brought forward (empty when it did not answer within `timeoutMs`).
    QString activateRunning(int timeoutMs = 10000);

    static constexpr const char* LockFileName = "mxq.lock";

private:
    void listen();
    QString serverName() const;

    QString folder_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};

// Brings the program's front window to the front: an open dialog before the window under it.
// Returns that window's name for a screen reader (its accessible name or title).
QString raiseFrontWindow();

} // namespace shell
