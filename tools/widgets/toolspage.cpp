/*
 * Shows one of four tools at a time, chosen by a column of buttons. A button's id in the group is
 * also the position of its page in stack_, so a click passes straight to showTool(), which
 * switches the page and checks the button. The report page is run there only while it has no
 * report yet, so returning to it does not read everything again.
 */
#include "toolspage.h"

#include "depositpage.h"
#include "loanpage.h"
#include "reportpage.h"
#include "taxpage.h"

#include <QButtonGroup>
#include <QFrame>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tools {

ToolsPage::ToolsPage(lili::IQueryHost* host, lili::IQueryHost2* offers, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toolsPage"));
    // Without this the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* nav = new QFrame(this);
    nav->setObjectName(QStringLiteral("toolsNav"));
    nav->setProperty("role", QStringLiteral("subnav"));
    // Placed by hand, outside the layout: it ends at 75 pixels, clear of the content's margin of
    // 80. Four buttons of 60, three gaps of 6 and the margins take 270 of the 300 pixels in
    // height.
    nav->setGeometry(5, 5, 70, 300);
    auto* navLayout = new QVBoxLayout(nav);
    navLayout->setContentsMargins(4, 6, 4, 6);
    navLayout->setSpacing(6);
    auto* group = new QButtonGroup(this);
    const struct {
        const char* caption; // two lines fit the 70-pixel panel
        const char* name;
        const char* accessible;
    } buttons[] = {{"房贷\n计算器", "toolLoan", "房贷/贷款计算器"},
                   {"存款\n利息", "toolDeposit", "存款利息计算器"},
                   {"个税\n计算器", "toolTax", "个人所得税计算器"},
                   {"收支\n报表", "toolReport", "收支报表"}};
    int index = 0;
    for (const auto& b : buttons) {
        auto* button = new QToolButton(nav);
        button->setObjectName(QLatin1String(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setAccessibleName(QString::fromUtf8(b.accessible));
        button->setToolTip(QString::fromUtf8(b.accessible));
        button->setCheckable(true);
        button->setFixedSize(60, 60);
        // Ids run from 0 in the order of the array, which must match the order of the addWidget()
        // calls on stack_.
        group->addButton(button, index++);
        navLayout->addWidget(button, 0, Qt::AlignHCenter);
    }
    navLayout->addStretch(1);

    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("toolsStack"));
    stack_->addWidget(new LoanPage(offers, stack_));
    stack_->addWidget(new DepositPage(stack_));
    stack_->addWidget(new TaxPage(stack_));
    stack_->addWidget(new ReportPage(host, stack_));

    // the content starts 80 pixels from the left, as on the program's pages with a sub-navigation
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(80, 5, 5, 5);
    outer->addWidget(stack_);

    connect(group, &QButtonGroup::idClicked, this, &ToolsPage::showTool);
    showTool(0);
}

void ToolsPage::showTool(int index) {
    stack_->setCurrentIndex(index);
    // The search also covers buttons inside the tool pages. The navigation's come first because
    // nav is created before stack_; keep that order. An index out of range yields null and checks
    // nothing.
    if (auto* b = findChildren<QToolButton*>().value(index))
        b->setChecked(true);
    // the report is read when it is first looked at, not when the page opens
    if (auto* report = qobject_cast<ReportPage*>(stack_->currentWidget()); report && !report->report())
        report->run();
}

} // namespace tools
