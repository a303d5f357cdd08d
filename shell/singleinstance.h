#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QLocalServer;

namespace shell {

// One running program per data folder. The first start holds a lock on the file mxq.lock in the
// folder, a lock of the operating system that ends with the process, and listens on a local
// socket named after the folder; a later start on the same folder asks that program to bring its
// window to the front and ends. A lock file left by a crash or a power cut, empty or holding junk,
// never blocks; a link at its name is removed, never followed. A lock file written on another
// computer (a folder on a shared or removable disk) may still be live there: the start is held
// until the user decides.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process may go on: it holds the lock, or the folder cannot hold one (then
    // nothing is guarded, as before). False when another program holds it, on this computer or,
    // as otherComputer() then says, perhaps on another.
    bool acquire();

    // Who wrote the lock file on another computer, and when.
    struct Holder {
        QString computer;
        QDateTime since;
    };
    std::optional<Holder> otherComputer() const { return otherComputer_; }
    // After the user chose to open the folder anyway: the lock file names this program.
    void takeOver();

    // Asks the program holding the lock to come to the front; returns the name of the window it
    // brought forward (empty when it did not answer within `timeoutMs`).
    QString activateRunning(int timeoutMs = 10000);

    static constexpr const char* LockFileName = "mxq.lock";

private:
    void listen();
    QString serverName() const;

    QString folder_;
#ifdef Q_OS_WIN
    QLockFile lock_;
#else
    bool lockFile();
    void writeLock();
    int fd_ = -1;
#endif
    std::optional<Holder> otherComputer_;
    QLocalServer* server_ = nullptr;
};

// Brings the program's front window to the front: an open dialog before the window under it.
// Returns that window's name for a screen reader (its accessible name or title).
QString raiseFrontWindow();

} // namespace shell
