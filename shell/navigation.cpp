// The main window's navigation: the six pictures along the header, their markers, and the two
// sub-navigation panels.
#include "mainwindow.h"

#include "duecheck.h"
#include "homepage.h"

#include "pagehost.h"
#include "picturebutton.h"
#include "subnavigation.h"
#include "toolsloader.h"
#include "updatestart.h"
#include "windowpictures.h"

#include "store/appsettings.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"
#include "ui/pageregistry.h"

#include <QFrame>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

namespace shell {

namespace {
// One row describes a picture, its caption and the method a click runs; the member pointer lets a
// single loop connect all of them.
struct NavItem {
    const char* name;
    const char* caption;
    int x;
    const char* picture;
    void (TForm1::*click)();
};
// The order of the rows decides the shortcuts, and the names become object names that the open
// methods look up with findChild(). Renaming one here means renaming it there, or placeMarker()
// gets null.
const NavItem navItems[] = {
    {"Image8", "我的主页", 22, "home", &TForm1::openHome},
    {"Image7", "我要记账", 108, "book", &TForm1::openBookkeeping},
    {"Image6", "账户信息", 192, "account", &TForm1::openAccounts},
    {"Image5", "收支计划", 272, "plan", &TForm1::openPlanning},
    {"Image3", "工具大全", 358, "tools", &TForm1::openTools},
    {"Image4", "用户设置", 440, "settings", &TForm1::openSettings},
};
} // namespace

void TForm1::buildNavigation() {
    // Two markers share one size but not one task: cx_ follows the mouse, while xstat_ stays under
    // the picture whose page was opened last.
    cx_ = new QLabel(this);
    cx_->setObjectName(QStringLiteral("c_x"));
    cx_->setPixmap(pictures::marker(false, devicePixelRatioF()));
    cx_->resize(63, 16);
    cx_->hide();
    xstat_ = new QLabel(this);
    xstat_->setObjectName(QStringLiteral("x_stat"));
    xstat_->setPixmap(pictures::marker(true, devicePixelRatioF()));
    xstat_->resize(63, 16);
    xstat_->hide();

    int number = 0;
    for (const NavItem& item : navItems) {
        const QString caption = QString::fromUtf8(item.caption);
        // Counts up from the 1 key: the first row gets Alt+1, the sixth Alt+6.
        const QKeySequence key(Qt::ALT | Qt::Key(Qt::Key_1 + number++));
        // the caption under the picture, drawn over the markers
        auto* text = new QLabel(caption, this);
        text->setObjectName(QStringLiteral("%1Caption").arg(QLatin1String(item.name)));
        text->setProperty("role", QStringLiteral("navCaption"));
        text->setAlignment(Qt::AlignCenter);
        text->setGeometry(item.x, 94, 63, 16);
        // A press on the caption goes to what lies behind it, as if the label were not there.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only the first caption is kept. It is the lowest of the captions and pictures, so a
        // marker stacked under it is under all of them.
        if (!firstNavCaption_)
            firstNavCaption_ = text;

        auto* button = new PictureButton(QString::fromLatin1(item.name), caption, this);
        button->setGeometry(item.x, 32, 60, 60);
        button->setPixmap(pictures::navButton(item.picture, devicePixelRatioF()));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText)));
        // The shortcut clicks the button instead of calling the page method, so keyboard and mouse
        // share the guarded connection below.
        connect(new QShortcut(key, this), &QShortcut::activated, button, &PictureButton::click);
        connect(button, &PictureButton::entered, this, [this, button] { placeMarker(cx_, button); });
        connect(button, &PictureButton::left, cx_, &QWidget::hide);
        // The member pointer is copied into the lambda, which outlives this loop. The guard is
        // there because an exception must not escape from a slot into Qt's event loop.
        connect(button, &PictureButton::clicked, this,
                [this, click = item.click] { ui::guard(this, [&] { (this->*click)(); }); });
    }
}

void TForm1::buildSubNavigation() {
    bookkeepingNavigation_ = new SubNavigation(QStringLiteral("sPanel5"),
                                               {{"sSpeedButton1", ui::IncomeText.caption, "income"},
                                                {"sSpeedButton3", ui::ExpenseText.caption, "expense"},
                                                {"sSpeedButton8", "借入", "borrowed"},
                                                {"sSpeedButton7", "借出", "lent"},
                                                {"sSpeedButton9", "转账", "transfer"},
                                                {"sSpeedButton10", "周期记账", "recurring"}},
                                               QSize(49, 49), this);
    // Both panels start at the same spot, 5 pixels inside the page area's corner, so at most one
    // may be visible at a time. PageHost::ShowPage() switches them and raises them over the new
    // page.
    bookkeepingNavigation_->setGeometry(9, 121, 70, 487);
    bookkeepingNavigation_->hide();
    planningNavigation_ = new SubNavigation(QStringLiteral("sPanel2"),
                                            {{"sSpeedButton4", "预算管理", "budget"},
                                             {"sSpeedButton6", ui::IncomeText.plansCaption, "plan-in"},
                                             {"sSpeedButton2", ui::ExpenseText.plansCaption, "plan-out"}},
                                            QSize(62, 56), this);
    planningNavigation_->setGeometry(9, 121, 70, 300);
    planningNavigation_->hide();
    // The button names given above come back through this signal and must match the table in
    // subNavigationClick().
    for (SubNavigation* panel : {bookkeepingNavigation_, planningNavigation_})
        connect(panel, &SubNavigation::clicked, this,
                [this](const QString& b) { ui::guard(this, [&] { subNavigationClick(b); }); });
}

void TForm1::placeMarker(QLabel* marker, const QWidget* under) {
    // A picture at (22, 32) puts the marker at (22, 94), exactly where that picture's caption
    // lies. `under` is used without a test, so it must not be null.
    marker->move(under->x(), under->y() + 62);
    marker->show();
    // the marker lies behind the captions and the pictures
    marker->stackUnder(firstNavCaption_);
}

// Finds the button's row, marks the button as pressed in its own panel and changes the page. A
// name that is in no row changes nothing.
void TForm1::subNavigationClick(const QString& b) {
    using namespace ui::pages;
    using store::EntryKind;
    struct Target {
        const char* button;
        const char* page;
        bool bookkeeping;
        ui::EntryKindArg plans; // the kind of plans the plan page lists
    };
    // Two buttons lead to the same plan page and differ only in the kind handed to it; the empty
    // kind is for pages that need none.
    static const Target targets[] = {
        {"sSpeedButton1", Income, true, {}},
        {"sSpeedButton3", Expense, true, {}},
        {"sSpeedButton8", Borrowed, true, {}},
        {"sSpeedButton7", Lent, true, {}},
        {"sSpeedButton9", Transfers, true, {}},
        {"sSpeedButton10", Recurring, true, {}},
        {"sSpeedButton4", Budgets, false, {}},
        {"sSpeedButton6", Plans, false, EntryKind::Income},
        {"sSpeedButton2", Plans, false, EntryKind::Expense},
    };
    for (const Target& t : targets) {
        if (b != QLatin1String(t.button))
            continue;
        (t.bookkeeping ? bookkeepingNavigation_ : planningNavigation_)->press(b);
        // The one flag serves both panels, so exactly one of them is visible after the change.
        pages_->changePage(QString::fromLatin1(t.page), t.bookkeeping, !t.bookkeeping, t.plans);
        return;
    }
}

void TForm1::openHome() {
    pages_->changePage(QLatin1String(ui::pages::Home), false, false);
    // Each change creates a fresh page, so the new one has to be watched again. The cast gives
    // null when no home page could be created.
    if (auto* home = qobject_cast<TF_zhuye*>(ctx_.currentPage.data()))
        dueCheck_->watch(home);
    // Moved last: if the page change throws, the marker stays under the former picture.
    placeMarker(xstat_, findChild<QWidget*>(QStringLiteral("Image8")));
}

void TForm1::openBookkeeping() {
    subNavigationClick(QStringLiteral("sSpeedButton1"));
    placeMarker(xstat_, findChild<QWidget*>(QStringLiteral("Image7")));
    // Comes last because it may end the program.
    autoUpdateStart();
}

void TForm1::openAccounts() {
    pages_->changePage(QLatin1String(ui::pages::Accounts), false, false);
    placeMarker(xstat_, findChild<QWidget*>(QStringLiteral("Image6")));
}

void TForm1::openPlanning() {
    // Keeps the width and sets the height the panel was built with.
    planningNavigation_->resize(planningNavigation_->width(), 300);
    subNavigationClick(QStringLiteral("sSpeedButton4"));
    placeMarker(xstat_, findChild<QWidget*>(QStringLiteral("Image5")));
}

void TForm1::openTools() {
    // A missing or broken module is reported and changes nothing.
    const QString problem = tools_->open(*queryHost_, pageArea_);
    // An empty text means the module opened; otherwise the page, the panels and the marker stay as
    // they were.
    if (!problem.isEmpty()) {
        ui::msg::info(this, problem);
        return;
    }
    // No page change happens here, so ShowPage() does not hide the panels and it must be done by
    // hand.
    bookkeepingNavigation_->hide();
    planningNavigation_->hide();
    placeMarker(xstat_, findChild<QWidget*>(QStringLiteral("Image3")));
}

void TForm1::openSettings() {
    // ShowPage() would free these only after the new page is built; here the slots are empty
    // before the system page is created.
    pages_->freeSubPages();
    pages_->changePage(QLatin1String(ui::pages::System), false, false);
    placeMarker(xstat_, findChild<QWidget*>(QStringLiteral("Image4")));
}

// The order matters: the date is stored, the update program started, and only after a successful
// start does this program hide and end. A failed start is reported and leaves it running, with the
// date already stored.
void TForm1::autoUpdateStart() {
    const QDate today = store::Clock::today();
    if (!update::autoUpdateDue(code_.folder, today, usageCount_,
                               store::appsettings::lastAutoUpdateStart(ctx_.settings)))
        return;
    // remembered first: a refused write leaves the program running (the guard says why)
    store::appsettings::setLastAutoUpdateStart(ctx_.settings, today);
    if (const QString problem = update::startUpdateProgram(code_, ctx_.outside); !problem.isEmpty()) {
        ui::msg::error(this, problem);
        return;
    }
    ctx_.skipCloseTimeBackup = true;
    hide();
    update::endProgram(ctx_.outside);
}

} // namespace shell
