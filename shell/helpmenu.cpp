/*
 * Builds the help popup menu and carries out its actions, each run through ui::guard. Help and web
 * site read an address from the settings and hand it to openWebAddress(), which checks it before
 * the desktop gets it. The update action asks the server first, then either starts the update
 * program and closes the window or shows a message.
 */
#include "helpmenu.h"

#include "updatestart.h"
#include "versioncheck.h"

#include "store/appsettings.h"
#include "ui/appcontext.h"
#include "ui/guard.h"
#include "ui/progresswindow.h"

#include <QDesktopServices>
#include <QMenu>
#include <QUrl>
#include <QWidget>

namespace shell {

int versionCheckTimeoutMs(const store::Settings& settings) {
    const int ms = settings.readInt(QStringLiteral("UpdateCheckTimeout"), DefaultVersionCheckTimeoutMs,
                                    QLatin1String(store::appsettings::Section));
    // A stored zero or negative number counts as no setting: -5 gives the default, 3000 stays
    // 3000.
    return ms > 0 ? ms : DefaultVersionCheckTimeoutMs;
}

void openWebAddress(QWidget* parent, const QString& address) {
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    // An address typed without its scheme fails the scheme test; one with the right scheme but no
    // server name fails the host test.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        ui::msg::error(parent, QStringLiteral("设置文件中的网址“%1”不是 http 或 https 网址，为了安全没有打开它。"
                                              "请在设置文件中改成正确的网址。")
                                   .arg(address));
        return;
    }
    QDesktopServices::openUrl(url);
}

HelpMenu::HelpMenu(ui::AppContext& ctx, ProgramFiles code, QWidget* window)
    : QObject(window), ctx_(ctx), code_(std::move(code)), window_(window),
      menu_(new QMenu(window)) {
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    menu_->setAccessibleName(QStringLiteral("帮助"));
    auto add = [this](const char* caption, void (HelpMenu::*handler)()) {
        QAction* a = menu_->addAction(QString::fromUtf8(caption));
        // handler is captured by value because add() has returned long before the item is clicked.
        connect(a, &QAction::triggered, this, [this, handler] { ui::guard(window_, [&] { (this->*handler)(); }); });
    };
    add("在线升级", &HelpMenu::checkForUpdate);
    menu_->addSeparator();
    add("在线帮助", &HelpMenu::openHelp);
    menu_->addSeparator();
    add("官方网站", &HelpMenu::openWebSite);
}

void HelpMenu::popup(QPoint globalPos) {
    menu_->popup(globalPos);
    // the first item takes the focus, so that arrows and Enter work it and it is announced
    if (!menu_->actions().isEmpty())
        menu_->setActiveAction(menu_->actions().first());
}

void HelpMenu::checkForUpdate() {
    const QUrl url(store::appsettings::updateCheckUrl(ctx_.settings));
    VersionCheck found = VersionCheck::Unreachable;
    {
        // the window waits for the answer: nothing can close it under the request
        ui::ProgressWindow progress(window_, QStringLiteral("正在检查新版本…"));
        found = checkVersion(url, versionCheckTimeoutMs(ctx_.settings));
    }
    // The block above has ended, so the progress window is gone before a message opens.
    switch (found) {
    case VersionCheck::Newer:
        // An empty text means the update program was started. Otherwise the break leaves the
        // switch before close(), and the window stays open.
        if (const QString problem = update::startUpdateProgram(code_, ctx_.outside); !problem.isEmpty()) {
            ui::msg::error(window_, problem);
            break;
        }
        window_->close(); // the close-time backup runs as on every close
        break;
    case VersionCheck::Latest:
        ui::msg::info(window_, QStringLiteral("当前版本已经是最新版，无需更新"));
        break;
    case VersionCheck::Unreachable:
        ui::msg::info(window_, QStringLiteral("无法连接到服务器"));
        break;
    }
}

void HelpMenu::openHelp() {
    openWebAddress(window_, store::appsettings::helpUrl(ctx_.settings));
}

void HelpMenu::openWebSite() {
    openWebAddress(window_, store::appsettings::webSiteUrl(ctx_.settings));
}

} // namespace shell
