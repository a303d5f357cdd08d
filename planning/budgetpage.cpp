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

constexpr int FirstYear = 2009;

QSpinBox* spinField(QWidget* parent, const QString& objectName, const QString& accessibleName, int min, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(objectName);
    s->setAccessibleName(accessibleName);
    s->setRange(min, max);
    s->setSingleStep(1);
    s->setKeyboardTracking(false);
    s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    s->setMinimumWidth(70);
    return s;
}

} // namespace

TF_ysgl::TF_ysgl(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_ysgl"));
    sPanel4 = new ui::Toolbar(this);
    sPanel4->addLabel(QStringLiteral("请选择月份进行对比分析"));
    // the year reaches one past the current one, so that next January can be planned in December
    const int lastYear = std::max(store::Clock::today().year(), FirstYear) + 1;
    SpinEdit2 = spinField(sPanel4, QStringLiteral("SpinEdit2"), QStringLiteral("年份"), FirstYear, lastYear);
    SpinEdit1 = spinField(sPanel4, QStringLiteral("SpinEdit1"), QStringLiteral("月份"), 1, 12);
    sPanel4->addWidget(SpinEdit2);
    sPanel4->addWidget(SpinEdit1);
    sSpeedButton6 = sPanel4->addButton(QStringLiteral("查询"), QStringLiteral("sSpeedButton6"));
    sSpeedButton6->setProperty("primary", true);
    sPanel4->addStretch();

    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setRowHeight(27);
    DBGridEh1->setTitleHeight(25);
    DBGridEh1->setColumns({
        {QStringLiteral("dlname"), QStringLiteral("大类名称"), ui::ColumnKind::Text, 140},
        {QStringLiteral("xxmoney"), QStringLiteral("月消费总额"), ui::ColumnKind::Money, 100},
        {QStringLiteral("y_money"), QStringLiteral("预算消费金额"), ui::ColumnKind::Money, 100},
        {QStringLiteral("yu"), QStringLiteral("预算差额"), ui::ColumnKind::Money, 100},
        {QStringLiteral("xid"), QStringLiteral("预算进度"), ui::ColumnKind::Integer, 200},
    });
    ui::ProgressCell::install(DBGridEh1, 4, QStringLiteral("xxmoney"), QStringLiteral("y_money"),
                              ui::ProgressCell::ZeroWhole::FullGreen);

    connect(sSpeedButton6, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { runQuery(); }); });
    connect(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, [this](int row) { editBudget(row); });
    ui::bindListKeys(this, DBGridEh1, {nullptr, nullptr, nullptr, sSpeedButton6});
}

void TF_ysgl::pageShown() {
    const QDate today = store::Clock::today();
    SpinEdit1->setValue(today.month());
    SpinEdit2->setValue(today.year());
    ui::guard(this, [&] { runQuery(); });
}

void TF_ysgl::relayout() {
    ui::layoutToolbarPage(this, sPanel4, DBGridEh1, nullptr);
}

void TF_ysgl::runQuery() {
    // a value typed but not yet confirmed counts as typed, brought into range
    SpinEdit2->interpretText();
    SpinEdit1->interpretText();
    DBGridEh1->clear();
    DBGridEh1->setQuery(budgetList(db(), SpinEdit2->value(), SpinEdit1->value()));
}

void TF_ysgl::editBudget(int row) {
    ui::guard(this, [&] {
        const ui::QueryModel* m = DBGridEh1->model();
        if (row < 0 || row >= m->rowCount())
            return;
        {
            Tf_ysgl_dialog dialog(this, db());
            dialog.setEditingBudget(m->integer(row, QStringLiteral("xid")), m->text(row, QStringLiteral("dlname")),
                                    m->money(row, QStringLiteral("y_money")));
            dialog.exec();
        }
        runQuery();
    });
}

} // namespace planning
