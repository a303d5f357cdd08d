/*
 * Builds a strip of four picture buttons beside a panel and shows the chosen sub-page in that
 * panel. A click and pageShown() both lead to openSubPage(), which hands createSubPage() to
 * ui::replacePage() as a factory and then passes the result to ui::placePage() with the panel. The
 * current and previous sub-page are kept in the shared AppContext, not in this class, so
 * relayout() checks whose panel the current one sits in before resizing it.
 */
#include "systempage.h"
#include "memberspage.h"
#include "settingspage.h"

#include "ui/appcontext.h"
#include "ui/accessibility.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"
#include "ui/pageregistry.h"
#include "ui/pageslots.h"
#include "ui/svgpicture.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin {

TF_system::TF_system(ui::AppContext& ctx, QWidget* parent)
    : Page(ctx, parent), subNavigation_(new QFrame(this)), subPageArea_(new QFrame(this)),
      membersButton_(nullptr) {
    setObjectName(QStringLiteral("TF_system"));
    subNavigation_->setObjectName(QStringLiteral("sPanel3"));
    subPageArea_->setObjectName(QStringLiteral("sPanel1"));
    // The frame rule names sPanel3 because QLabel derives from QFrame: a bare QFrame selector
    // would also draw the background and border around each caption. It depends on the object name
    // set above.
    subNavigation_->setStyleSheet(
        QStringLiteral("QFrame#sPanel3 { background: #EEF5F2; border: 1px solid #C9DDD7; border-radius: 4px; }"
                       "QToolButton { border: 1px solid transparent; border-radius: 6px; background: transparent; }"
                       "QToolButton:hover { border-color: #9CC5BA; background: #FFFFFF; }"
                       "QToolButton:checked { border-color: #2E7D6B; background: #CFE6DF; }"
                       "QToolButton:focus { border: 2px solid #2E7D6B; }"));

    struct Item {
        const char* name;
        const char* label;
        Sub sub;
        const char* picture;
    };
    const Item items[] = {{"sSpeedButton6", "家庭成员", Sub::Members, "system-members"},
                          {"sSpeedButton2", ui::IncomeText.categoriesCaption, Sub::IncomeCategories, "system-income"},
                          {"sSpeedButton1", ui::ExpenseText.categoriesCaption, Sub::ExpenseCategories, "system-expense"},
                          {"sSpeedButton3", "其它设置", Sub::Settings, "system-settings"}};
    auto* column = new QVBoxLayout(subNavigation_);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(2);
    for (const Item& item : items) {
        auto* b = new QToolButton(subNavigation_);
        b->setObjectName(QLatin1String(item.name));
        b->setAccessibleName(QString::fromUtf8(item.label));
        b->setToolTip(QString::fromUtf8(item.label));
        b->setCheckable(true);
        b->setFixedSize(49, 49);
        b->setIcon(ui::svgIcon(QLatin1String(item.picture)));
        b->setIconSize(QSize(40, 40));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::StrongFocus);
        ui::a11y::setRole(b, QAccessible::Button); // a button that stays pressed, not a check box
        auto* label = new QLabel(QString::fromUtf8(item.label), subNavigation_);
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(b, 0, Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addSpacing(10);
        // The lambda outlives this constructor, while items is a local array, so it captures a
        // copy of the value and not the loop's reference.
        const Sub sub = item.sub;
        connect(b, &QToolButton::clicked, this, [this, b, sub] {
            ui::a11y::pressOnly(b);
            ui::guard(this, [&] { openSubPage(sub); });
        });
        if (item.sub == Sub::Members)
            membersButton_ = b;
    }
    column->addStretch(1);
}

// The strip spans x 5 to 75 and the panel starts at 80, leaving gaps of 5 pixels: at a width of
// 800 the panel is 715 wide and ends at 795.
void TF_system::relayout() {
    subNavigation_->setGeometry(5, 5, 70, height() - 10);
    subPageArea_->setGeometry(80, 5, width() - 85, height() - 10);
    if (ctx().currentSubPage && ctx().currentSubPage->parentWidget() == subPageArea_)
        ctx().currentSubPage->setGeometry(0, 0, subPageArea_->width(), subPageArea_->height());
}

// No click happens here, so the button is marked by hand to match the page being opened. Each
// showing starts again at the members page.
void TF_system::pageShown() {
    ui::a11y::pressOnly(membersButton_);
    ui::guard(this, [&] { openSubPage(Sub::Members); });
}

QWidget* TF_system::createSubPage(Sub which) {
    switch (which) {
    case Sub::Members:
        return new Tf_jtcy(ctx(), this);
    case Sub::IncomeCategories:
    // One page class serves both kinds; only the EntryKind argument tells them apart. Without a
    // registry the result is null.
    case Sub::ExpenseCategories: // the category subsystem's page, reached through the registry
        return ctx().registry ? ctx().registry->create(QLatin1String(ui::pages::Categories), ctx(), this,
                                                       which == Sub::IncomeCategories ? store::EntryKind::Income
                                                                                      : store::EntryKind::Expense)
                              : nullptr;
    case Sub::Settings:
        return new Tf_sysset(ctx(), this);
    }
    return nullptr;
}

// Both category choices map to the same class name, so going from income to expense replaces a
// page with another of its own class. The page is passed as a factory because in that case the old
// one must go before the new one is built.
void TF_system::openSubPage(Sub which) {
    ui::AppContext& c = ctx();
    const char* cls = which == Sub::Members    ? ui::pages::Members
                      : which == Sub::Settings ? ui::pages::SystemSettings
                                               : ui::pages::Categories;
    ui::replacePage(c.currentSubPage, c.previousSubPage, QLatin1String(cls), [&] { return createSubPage(which); });
    ui::placePage(c.currentSubPage, subPageArea_, c.previousSubPage);
}

} // namespace admin
