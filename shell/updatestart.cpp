/*
 * Decides when the separate update program is due, starts it once its file has passed the checks,
 * and ends this program. A start goes through a fixed order: file kind, existence, signature, then
 * launch, and the first failure returns its message with nothing started. The age of the tools
 * module on disk is what drives the automatic start.
 */
#include "updatestart.h"
#include "programfiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "trust/safefile.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace shell::update {

QString startUpdateProgram(const ProgramFiles& code, const ui::AppContext::Outside& outside) {
    const QString program = code.updateProgram();
    if (const QString kind = trust::files::nonRegularKind(program); !kind.isEmpty())
        return trust::files::notRegularMessage(program, kind);
    // Must outlive the launch: on Linux the descriptor inside it is what gets run, and closing it
    // earlier would leave the /proc path naming nothing.
    QFile opened;
    if (!QFileInfo::exists(program))
        return QStringLiteral("找不到升级程序 %1，请重新安装本软件。").arg(QFileInfo(program).fileName());
    if (!code.readChecked(opened, program))
        return QStringLiteral("升级程序 %1 没有本软件发布者的有效签名（可能被改动过或来历不明），为了安全没有启动它。"
                              "请重新安装本软件。")
            .arg(QFileInfo(program).fileName());
    const QString dir = code.folder;
    // The replacement is reached after the same checks as a real start, and its outcome is not
    // looked at.
    if (outside.startProgram) {
        outside.startProgram(program, dir);
        return {};
    }
#ifdef Q_OS_LINUX
    // Run through the descriptor that was read and checked: a file renamed into its place since is
    // not what starts. The child inherits the descriptor just for the exec.
    const int fd = opened.handle();
    ::fcntl(fd, F_SETFD, 0);
    const bool started = QProcess::startDetached(QStringLiteral("/proc/self/fd/%1").arg(fd), {}, dir);
#else
    const bool started = QProcess::startDetached(program, {}, dir);
#endif
    if (!started)
        return QStringLiteral("无法启动升级程序 %1。").arg(QFileInfo(program).fileName());
    return {};
}

void endProgram(const ui::AppContext::Outside& outside) {
    if (outside.endProgram) {
        outside.endProgram();
        return;
    }
    // Returns at once, so the caller's remaining code still runs before the loop exits.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool toolsModuleOld(const QString& programFolder, const QDate& today) {
    const QFileInfo module(ProgramFiles{programFolder, {}}.toolsModule());
    // Exactly 100 days is not old yet: a module changed on 1 January of a common year counts as
    // old from 12 April. A missing module is never old.
    return module.exists() && module.lastModified().date().daysTo(today) > 100;
}

bool autoUpdateDue(const QString& programFolder, const QDate& today, qint64 usageCount, const QDate& lastStart) {
    // The file system is asked last. A count of 100 stops here and 101 goes on; a last start dated
    // in the future gives negative days and also stops here.
    if (usageCount <= 100 || (lastStart.isValid() && lastStart.daysTo(today) <= 100))
        return false;
    return toolsModuleOld(programFolder, today);
}

} // namespace shell::update
