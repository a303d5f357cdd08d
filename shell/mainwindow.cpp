/*
 * Builds the main window's frame, opens the start page when it first shows and makes the
 * close-time backup when it closes. The constructor creates the widgets from back to front and
 * then the helpers that work on them, while page changes go through PageHost. The current and
 * previous page live in the shared AppContext, so the destructor has to clear them there. The
 * navigation methods called here are members of the same class.
 */
#include "mainwindow.h"

#include "duecheck.h"
#include "helpmenu.h"
#include "homedata.h"
#include "homepage.h"
#include "pagehost.h"
#include "picturebutton.h"
#include "subnavigation.h"
#include "titlebuttons.h"
#include "toolsloader.h"
#include "updatestart.h"
#include "windowpictures.h"

#include "admin/backup.h"
#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/day.h"
#include "store/settings.h"
#include "ui/appcontext.h"
#include "ui/guard.h"
#include "ui/pageregistry.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace shell {

TForm1::TForm1(ui::AppContext& ctx, const ui::PageRegistry& registry, QWidget* parent, ProgramFiles code)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ctx_(ctx), registry_(registry), code_(std::move(code)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("栎栎家庭理财软件"));
    setFixedSize(900, 617);
    ctx_.mainWindow = this;

    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("Image1"));
    header_->setGeometry(0, 0, 900, 116);
    new WindowDrag(header_);

    background_ = new QLabel(this);
    background_->setObjectName(QStringLiteral("Image2"));
    background_->setGeometry(0, 116, 900, 500);
    new WindowDrag(background_);

    pageArea_ = new QFrame(this);
    pageArea_->setObjectName(QStringLiteral("sPanel1"));
    pageArea_->setGeometry(4, 116, 893, 497);
    pageArea_->setFrameShape(QFrame::StyledPanel);
    pageArea_->setFrameShadow(QFrame::Sunken);
    pageArea_->setAttribute(Qt::WA_StyledBackground, true);
    pageArea_->setProperty("role", QStringLiteral("pageHost"));

    usageLabel_ = new QLabel(QStringLiteral("0"), this);
    usageLabel_->setObjectName(QStringLiteral("Label4"));
    usageLabel_->hide();

    // Siblings created later lie on top, so the navigation pictures must follow the header, and
    // the two panels must follow the page area they overlap.
    buildNavigation();
    buildSubNavigation();

    titleButtons_ = new TitleButtons(this);
    help_ = new HelpMenu(ctx_, code_, this);
    connect(titleButtons_, &TitleButtons::helpRequested, help_, &HelpMenu::popup);
    connect(titleButtons_, &TitleButtons::minimiseRequested, this, &QWidget::showMinimized);
    connect(titleButtons_, &TitleButtons::closeRequested, this, &QWidget::close);

    // Takes the two panels as plain pointers, so buildSubNavigation() must have run before this.
    pages_ = std::make_unique<PageHost>(ctx_, registry_, this, pageArea_, bookkeepingNavigation_, planningNavigation_);
    queryHost_ = std::make_unique<QueryHost>(ctx_.db);
    dueCheck_ = new DueCheck(ctx_, this);
    tools_ = std::make_unique<ToolsLoader>(code_);

    // The count only matters to the automatic update start, which needs an old tools module; a
    // look at the module's date spares reading both entry tables on every start.
    if (update::toolsModuleOld(code_.folder, store::Clock::today()))
        runCountingQuery();
}

TForm1::~TForm1() {
    // Pages are children of the host or of this window; free them before the page host goes.
    delete ctx_.currentPage.data();
    // Deleting null does nothing, so an empty slot needs no test. Both pages go here because
    // pages_ is destroyed only after this body ends.
    delete ctx_.previousPage.data();
    if (ctx_.mainWindow == this)
        ctx_.mainWindow = nullptr;
}

// If reading throws, the assignment never happens and the earlier count stays. When the
// constructor skips this call, the count stays 0, and autoUpdateStart() passes that on.
void TForm1::runCountingQuery() {
    ui::guard(this, [&] { usageCount_ = home::usageCount(ctx_.db); });
    usageLabel_->setText(QString::number(usageCount_));
}

void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shownOnce_)
        return;
    // Show events come again after hiding or minimising. The flag is set before the start page
    // opens, so a further show event during that work returns early.
    shownOnce_ = true;
    // The two large pictures are drawn as the window first shows: it is built while the password
    // is checked, and they would add to that check's memory.
    header_->setPixmap(pictures::header(header_->size(), devicePixelRatioF()));
    background_->setPixmap(pictures::background(background_->size(), devicePixelRatioF()));
    // Centres the window on the part of the screen that taskbars leave free: for 1920 × 1080 at
    // the origin, (959, 539) less (449, 308) puts the corner at (510, 231).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    openStartPage();
}

void TForm1::startPageAskedFor() {
    startAskedFor_.start();
}

void TForm1::openStartPage() {
    ui::guard(this, [&] {
        switch (ctx_.settings.readInt(QLatin1String(store::mainset::StartPage), 0)) {
        case 0:
            pages_->changePage(QLatin1String(ui::pages::Welcome), false, false);
            break;
        case 1:
            openHome();
            // The timer is valid only if startPageAskedFor() ran. If that was 400 ms ago, the home
            // page is told that 400 ms of its wait have passed.
            if (auto* home = qobject_cast<TF_zhuye*>(ctx_.currentPage.data()); home && startAskedFor_.isValid())
                home->waitedAlready(startAskedFor_.elapsed());
            break;
        case 2:
            openBookkeeping();
            break;
        case 3:
            openAccounts();
            break;
        case 4:
            openPlanning();
            break;
        case 5:
            openTools();
            break;
        case 6:
            openSettings();
            break;
        default:
            break; // no page
        }
        // Reached for every setting, also when no page was opened; the cast gives null unless the
        // current page is the home page.
        dueCheck_->afterLogin(qobject_cast<TF_zhuye*>(ctx_.currentPage.data()));
    });
}

void TForm1::closeEvent(QCloseEvent* e) {
    // autoUpdateStart() sets this flag before it ends the program, so that way out makes no
    // backup.
    if (!ctx_.skipCloseTimeBackup)
        ui::guard(this, [&] { admin::CloseTimeBackup(ctx_, this); });
    e->accept();
}

} // namespace shell
