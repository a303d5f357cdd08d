#pragma once

#include "programfiles.h"

#include <QObject>
#include <QPoint>

class QMenu;
class QWidget;

namespace store {
class Settings;
}

namespace ui {
struct AppContext;
}

namespace shell {

// PopupMenu1: "在线升级", "在线帮助", "官方网站". The version check starts the update program and
// closes the window when the server offers a newer version.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    HelpMenu(ui::AppContext& ctx, ProgramFiles code, QWidget* window);

    QMenu* menu() const { return menu_; }
    void popup(QPoint globalPos);

    void checkForUpdate(); // "在线升级"
    void openHelp();       // "在线帮助"
    void openWebSite();    // "官方网站"

private:
    ui::AppContext& ctx_;
    ProgramFiles code_;
    QWidget* window_;
    QMenu* menu_;
};

// Opens a web address from the settings file in the desktop's browser. Only http and https are
// opened: any other scheme (file:, a desktop entry, a custom handler) is refused with a message
// that shows the address.
void openWebAddress(QWidget* parent, const QString& address);

// How long the version check waits for the server: [Program] UpdateCheckTimeout in milliseconds.
int versionCheckTimeoutMs(const store::Settings& settings);

} // namespace shell
