#include "helpmenu.h"

#include "updatestart.h"
#include "versioncheck.h"

#include "store/appsettings.h"
#include "ui/guard.h"

#include <QDesktopServices>
#include <QMenu>
#include <QUrl>
#include <QWidget>

namespace shell {

int versionCheckTimeoutMs(const store::Settings& settings) {
    const int ms = settings.readInt(QStringLiteral("UpdateCheckTimeout"), DefaultVersionCheckTimeoutMs,
                                    QLatin1String(store::appsettings::Section));
    return ms > 0 ? ms : DefaultVersionCheckTimeoutMs;
}

HelpMenu::HelpMenu(store::Settings& settings, QString programFolder, QWidget* window)
    : QObject(window), settings_(settings), programFolder_(std::move(programFolder)), window_(window),
      menu_(new QMenu(window)) {
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    menu_->setAccessibleName(QStringLiteral("帮助"));
    auto add = [this](const char* caption, void (HelpMenu::*handler)()) {
        QAction* a = menu_->addAction(QString::fromUtf8(caption));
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
    const QUrl url(store::appsettings::updateCheckUrl(settings_));
    switch (checkVersion(url, versionCheckTimeoutMs(settings_))) {
    case VersionCheck::Newer:
        update::startUpdateProgram(programFolder_);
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
    QDesktopServices::openUrl(QUrl(store::appsettings::helpUrl(settings_)));
}

void HelpMenu::openWebSite() {
    QDesktopServices::openUrl(QUrl(store::appsettings::webSiteUrl(settings_)));
}

} // namespace shell
