/*
 * Compares each category's spending in a chosen month with its budget. Showing the page sets the
 * year and month to today's and runs the query; the query button and searchAgain run it for
 * whatever the two fields hold. Double-clicking a row opens the budget dialog for that category,
 * and the query runs again once it closes. The grid's model is the only store of the listed rows,
 * so the dialog's values are read from it.
 */
#include "budgetpage.h"
#include "budgetdialog.h"
#include "budgetstore.h"

#include "store/day.h"
#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/listkeys.h"
#include "ui/progresscell.h"
#include "ui/toolbar.h"

#include <QPushButton>
#include <QSpinBox>

namespace planning {

namespace {

// Also a floor for the clock's year, which keeps the range valid: a clock set to 2005 gives 2010
// as the last year, where 2006 would lie below the minimum.
constexpr int FirstYear = 2009;

QSpinBox* spinField(QWidget* parent, const QString& objectName, const QString& accessibleName, int min, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(objectName);
    s->setAccessibleName(accessibleName);
    s->setRange(min, max);
    s->setSingleStep(1);
    // Without tracking, a half-typed number is not taken as the value while typing goes on.
    s->setKeyboardTracking(false);
    // An entry below the range goes to the nearest bound instead of back to the previous value:
    // "200" typed as the year becomes 2009.
    s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    s->setMinimumWidth(70);
    return s;
}

} // namespace

TF_ysgl::TF_ysgl(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_ysgl"));
    toolbar_ = new ui::Toolbar(this);
    toolbar_->addLabel(QStringLiteral("请选择月份进行对比分析"));
    // the year reaches one past the current one, so that next January can be planned in December
    const int lastYear = std::max(store::Clock::today().year(), FirstYear) + 1;
    year_ = spinField(toolbar_, QStringLiteral("SpinEdit2"), QStringLiteral("年份"), FirstYear, lastYear);
    month_ = spinField(toolbar_, QStringLiteral("SpinEdit1"), QStringLiteral("月份"), 1, 12);
    toolbar_->addWidget(year_);
    toolbar_->addWidget(month_);
    queryButton_ = toolbar_->addButton(QStringLiteral("查询"), QStringLiteral("sSpeedButton6"));
    queryButton_->setProperty("primary", true);
    toolbar_->addStretch();

    grid_ = new ui::DataGrid(this);
    grid_->setRowHeight(27);
    grid_->setTitleHeight(25);
    grid_->setColumns({
        {QStringLiteral("dlname"), QStringLiteral("大类名称"), ui::ColumnKind::Text, 140},
        {QStringLiteral("xxmoney"), QStringLiteral("月消费总额"), ui::ColumnKind::Money, 100},
        {QStringLiteral("y_money"), QStringLiteral("预算消费金额"), ui::ColumnKind::Money, 100},
        {QStringLiteral("yu"), QStringLiteral("预算差额"), ui::ColumnKind::Money, 100},
        {QStringLiteral("xid"), QStringLiteral("预算进度"), ui::ColumnKind::Integer, 200},
    });
    // 4 is the zero-based index of the xid column, so it must follow if columns are added before
    // that one. The bar is drawn from xxmoney and y_money, while xid itself holds the category id
    // that editBudget needs.
    ui::ProgressCell::install(grid_, 4, QStringLiteral("xxmoney"), QStringLiteral("y_money"),
                              ui::ProgressCell::ZeroWhole::FullGreen);

    connect(queryButton_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { runQuery(); }); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this](int row) { editBudget(row); });
    ui::bindListKeys(this, grid_, {nullptr, nullptr, nullptr, queryButton_});
}

void TF_ysgl::pageShown() {
    // Read once, so that month and year belong to the same day even around midnight at the year's
    // end.
    const QDate today = store::Clock::today();
    month_->setValue(today.month());
    year_->setValue(today.year());
    ui::guard(this, [&] { runQuery(); });
}

void TF_ysgl::relayout() {
    ui::layoutToolbarPage(this, toolbar_, grid_, nullptr);
}

void TF_ysgl::runQuery() {
    // a value typed but not yet confirmed counts as typed, brought into range
    year_->interpretText();
    month_->interpretText();
    // Cleared first, so that a query that throws leaves an empty grid and not the rows of the
    // month chosen before.
    grid_->clear();
    grid_->setQuery(budgetList(db(), year_->value(), month_->value()));
}

void TF_ysgl::searchAgain() {
    ui::guard(this, [&] { runQuery(); });
}

void TF_ysgl::editBudget(int row) {
    ui::guard(this, [&] {
        const ui::QueryModel* m = grid_->model();
        // Checked against the model, so a row number of -1 or one past the end opens no dialog.
        if (row < 0 || row >= m->rowCount())
            return;
        {
            // The inner block destroys the dialog before the list is queried again, which happens
            // whether or not anything was saved.
            Tf_ysgl_dialog dialog(this, db());
            dialog.setEditingBudget(m->integer(row, QStringLiteral("xid")), m->text(row, QStringLiteral("dlname")),
                                    m->money(row, QStringLiteral("y_money")));
            dialog.exec();
        }
        runQuery();
    });
}

} // namespace planning
