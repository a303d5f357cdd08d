#include "planpage.h"
#include "plandialog.h"

#include "store/day.h"
#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/progresscell.h"
#include "ui/searchbar.h"

#include <QPushButton>
#include <QTableView>

namespace planning {

TF_jh_shou::TF_jh_shou(ui::AppContext& ctx, EntryKind kind, QWidget* parent) : ui::Page(ctx, parent), kind_(kind) {
    setObjectName(QStringLiteral("TF_jh_shou"));
    sPanel4 = new ui::SearchBar(this);

    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setRowHeight(27);
    DBGridEh1->setTitleHeight(25);
    DBGridEh1->view()->setAlternatingRowColors(false); // every cell on white
    DBGridEh1->setColumns({
        {QStringLiteral("j_name"), QStringLiteral("计划名称"), ui::ColumnKind::Text, 120},
        {QStringLiteral("j_sdate"), QStringLiteral("开始时间"), ui::ColumnKind::Day, 80},
        {QStringLiteral("j_edate"), QStringLiteral("结束时间"), ui::ColumnKind::Day, 80},
        {QStringLiteral("j_jine"), QStringLiteral("计划金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("x_wcjine"), QStringLiteral("完成金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("x_yujine"), QStringLiteral("剩余金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("j_other"), QStringLiteral("备注"), ui::ColumnKind::Text, 120},
        {QStringLiteral("id"), QStringLiteral("进度"), ui::ColumnKind::Integer, 140},
    });
    ui::ProgressCell::install(DBGridEh1, 7, QStringLiteral("x_wcjine"), QStringLiteral("j_jine"),
                              ui::ProgressCell::ZeroWhole::Nothing);

    connect(sPanel4->searchButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { search(); }); });
    connect(sPanel4->addButton(), &QPushButton::clicked, this, [this] { addPlan(); });
    connect(sPanel4->editButton(), &QPushButton::clicked, this, [this] { editPlan(); });
    connect(sPanel4->deleteButton(), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(DBGridEh1, &ui::DataGrid::rowDoubleClicked, this, [this](int) { editPlan(); });
    sPanel4->bindKeys(this, DBGridEh1);
}

void TF_jh_shou::pageShown() {
    const QDate today = store::Clock::today();
    sPanel4->setRange(QDate(today.year(), 1, 1), today);
    ui::guard(this, [&] { search(); });
}

void TF_jh_shou::relayout() {
    ui::layoutToolbarPage(this, sPanel4, DBGridEh1, nullptr);
}

void TF_jh_shou::search() {
    DBGridEh1->clear();
    DBGridEh1->setQuery(planList(db(), kind(), sPanel4->start(), sPanel4->end(), sPanel4->keyword()));
}

void TF_jh_shou::openDialog(const std::optional<Plan>& editing) {
    ui::guard(this, [&] {
        {
            Tf_jh_shou_dialog dialog(this, db(), kind());
            if (editing)
                dialog.setEditingPlan(*editing);
            dialog.exec();
        }
        search();
    });
}

void TF_jh_shou::addPlan() {
    openDialog(std::nullopt);
}

void TF_jh_shou::editPlan() {
    const int row = DBGridEh1->currentRow();
    if (row < 0)
        return;
    const ui::QueryModel* m = DBGridEh1->model();
    Plan plan;
    plan.id = m->integer(row, QStringLiteral("id"));
    plan.name = m->text(row, QStringLiteral("j_name"));
    plan.note = m->text(row, QStringLiteral("j_other"));
    plan.start = m->day(row, QStringLiteral("j_sdate"));
    plan.end = m->day(row, QStringLiteral("j_edate"));
    plan.amount = m->money(row, QStringLiteral("j_jine"));
    openDialog(plan);
}

void TF_jh_shou::deleteCurrent() {
    ui::guard(this, [&] {
        const int row = DBGridEh1->currentRow();
        if (row < 0)
            return;
        const qint64 id = DBGridEh1->model()->integer(row, QStringLiteral("id"));
        if (!ui::msg::confirmDelete(this))
            return;
        deletePlan(db(), kind(), id);
        search();
    });
}

} // namespace planning
