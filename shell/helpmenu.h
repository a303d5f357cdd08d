#pragma once

#include <QObject>
#include <QPoint>

class QMenu;
class QWidget;

namespace store {
class Settings;
}

namespace shell {

// PopupMenu1: "在线升级", "在线帮助", "官方网站". The version check starts the update program and
// closes the window when the server offers a newer version.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    HelpMenu(store::Settings& settings, QString programFolder, QWidget* window);

    QMenu* menu() const { return menu_; }
    void popup(QPoint globalPos);

    void checkForUpdate(); // "在线升级"
    void openHelp();       // "在线帮助"
    void openWebSite();    // "官方网站"

private:
    store::Settings& settings_;
    QString programFolder_;
    QWidget* window_;
    QMenu* menu_;
};

// How long the version check waits for the server: [Program] UpdateCheckTimeout in milliseconds.
int versionCheckTimeoutMs(const store::Settings& settings);

} // namespace shell
