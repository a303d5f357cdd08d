#pragma once

#include "programfiles.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;

namespace ui {
struct AppContext;
class PageRegistry;
} // namespace ui

namespace shell {

class DueCheck;
class HelpMenu;
class PageHost;
class PictureButton;
class QueryHost;
class SubNavigation;
class TitleButtons;
class ToolsLoader;

// The main window: borderless, 900 × 617, the program's frame after login. Six navigation pictures
// along the header choose the page shown in the page host sPanel1; two sub-navigation panels choose
// among the bookkeeping and the planning pages. `code` says where the tools module and the update
// program are and whose signature they need.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(ui::AppContext& ctx, const ui::PageRegistry& registry, QWidget* parent = nullptr,
           ProgramFiles code = ProgramFiles::installed());
    ~TForm1() override;

    qint64 UsageCount() const { return usageCount_; }
    PageHost& pageHost() const { return *pages_; }
    HelpMenu& helpMenu() const { return *help_; }
    DueCheck& dueCheck() const { return *dueCheck_; }

    // Opens the start page named by z_3; done once, when the window is first shown.
    void openStartPage();
    // The start page is asked for now, before the window shows (a login is being tried): the home
    // page's wait for its figures counts from here.
    void startPageAskedFor();

    // Navigation (the six pictures) and sub-navigation (the two panels).
    void openHome();        // 我的主页
    void openBookkeeping(); // 我要记账
    void openAccounts();    // 账户信息
    void openPlanning();    // 收支计划
    void openTools();       // 工具大全
    void openSettings();    // 用户设置
    void subNavigationClick(const QString& button);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildNavigation();
    void buildSubNavigation();
    void placeMarker(QLabel* marker, const QWidget* under);
    void runCountingQuery();
    void autoUpdateStart();

    ui::AppContext& ctx_;
    const ui::PageRegistry& registry_;
    ProgramFiles code_;
    qint64 usageCount_ = 0;
    bool shownOnce_ = false;
    QElapsedTimer startAskedFor_;

    QLabel* header_ = nullptr;
    QLabel* background_ = nullptr;
    QLabel* cx_ = nullptr;
    QLabel* xstat_ = nullptr;
    QLabel* firstNavCaption_ = nullptr; // the markers lie behind it and the captions after it
    QLabel* usageLabel_ = nullptr;
    QFrame* pageArea_ = nullptr;
    SubNavigation* bookkeepingNavigation_ = nullptr;
    SubNavigation* planningNavigation_ = nullptr;
    TitleButtons* titleButtons_ = nullptr;
    HelpMenu* help_ = nullptr;
    DueCheck* dueCheck_ = nullptr;
    std::unique_ptr<PageHost> pages_;
    std::unique_ptr<QueryHost> queryHost_;
    std::unique_ptr<ToolsLoader> tools_;
};

} // namespace shell
