#include "toolsloader.h"

#include "recurring/templatedialog.h"
#include "store/appdir.h"
#include "store/day.h"
#include "store/database.h"
#include "trust/safefile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace shell {

namespace {

#ifdef Q_OS_LINUX
// The checked bytes in a sealed file in memory: what the loader maps is what was verified, whatever
// happens to other.dll on disk meanwhile. -1 when the system cannot make one.
int sealedCopy(const QByteArray& bytes) {
    const int fd = ::memfd_create("other.dll", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += n;
    }
    if (::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
#endif

} // namespace

bool QueryHost::OfferMonthlyExpense(const lili::MonthlyExpenseOffer& offer, QWidget* parent) {
    // the module's figures are checked as typed ones would be: the dialog refuses what is past the range
    const store::Money amount = store::Money::fromUnits(offer.amount);
    if (offer.amount <= 0 || offer.amount > store::Money::MaxUnits || offer.months < 1 || offer.months > 9999)
        return false;
    recurring::Tf_zhouqi_dialog dialog(db_, 0, parent);
    dialog.propose(recurring::monthlyExpenseDraft(amount, offer.months, offer.note.left(250), store::Clock::today()));
    dialog.exec();
    return dialog.savedCount() > 0;
}

lili::QueryRows QueryHost::OpenQuery(const QString& sql) {
    auto s = db_.prepare(sql);
    lili::QueryRows out;
    for (int c = 0; c < s.columnCount(); ++c)
        out.columns << s.columnName(c);
    while (s.next()) {
        QVariantList row;
        for (int c = 0; c < s.columnCount(); ++c)
            row << s.value(c);
        out.rows << row;
    }
    return out;
}

ToolsLoader::ToolsLoader(ProgramFiles code) : code_(std::move(code)) {}

QString ToolsLoader::load() {
    const QString path = code_.toolsModule();
    if (!QFileInfo::exists(path))
        return QStringLiteral("找不到工具模块 other.dll，请重新安装或在线升级后再使用“工具大全”。");
    trust::files::completePending(trust::files::journalOf(path)); // an update a power cut broke off
    for (const QString& file : {path, path + QStringLiteral(".sig")}) {
        if (const QString kind = trust::files::nonRegularKind(file); !kind.isEmpty())
            return trust::files::notRegularMessage(file, kind);
    }
    QFile opened;
    const auto bytes = code_.readChecked(opened, path);
    if (!bytes)
        return QStringLiteral("工具模块 other.dll 没有本软件发布者的有效签名（可能被改动过或来历不明），"
                              "为了安全没有载入。请重新安装或在线升级后再使用“工具大全”。");
#ifdef Q_OS_LINUX
    const int sealed = sealedCopy(*bytes);
    if (sealed < 0)
        return QStringLiteral("工具模块 other.dll 无法载入：系统不能为它分配内存。");
    library_.setFileName(QStringLiteral("/proc/self/fd/%1").arg(sealed));
    const bool loaded = library_.load();
    // Kept open while the process lives, as the module stays loaded: the loader knows a module by
    // its name, and a reused descriptor number would otherwise name the module loaded before.
    if (!loaded)
        ::close(sealed);
#else
    library_.setFileName(path);
    const bool loaded = library_.load();
#endif
    if (!loaded)
        return QStringLiteral("工具模块 other.dll 无法载入：%1").arg(library_.errorString());
    return {};
}

QString ToolsLoader::open(lili::IQueryHost2& host, QWidget* pageHost) {
    if (!library_.isLoaded()) {
        const QString problem = load();
        if (!problem.isEmpty())
            return problem;
    }
    // a module of the second contract gets what it offers; an older one the first
    if (const auto init2 = reinterpret_cast<lili::InitDll2Function>(library_.resolve(lili::InitDll2Name))) {
        init2(qApp, pageHost->screen(), QApplication::style(), &host, pageHost);
        return {};
    }
    const auto init = reinterpret_cast<lili::InitDllFunction>(library_.resolve(lili::InitDllName));
    if (!init)
        return QStringLiteral("工具模块 other.dll 不完整（缺少入口 InitDll），无法打开“工具大全”。");
    init(qApp, pageHost->screen(), QApplication::style(), &host, pageHost);
    return {};
}

} // namespace shell
