/*
 * Lists the plans of one kind by start day and keyword, and lets the user add, change and delete
 * them. Showing the page sets the range and runs search(), which refills the grid from planList().
 * Adding and editing share openDialog(), which searches again after the dialog has closed, and a
 * confirmed delete does the same, so the grid follows the store.
 */
#include "planpage.h"
#include "plandialog.h"

#include "store/day.h"
#include "ui/datagrid.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/progresscell.h"
#include "ui/searchbar.h"

#include <QPushButton>
#include <QTableView>

namespace planning {

TF_jh_shou::TF_jh_shou(ui::AppContext& ctx, EntryKind kind, QWidget* parent) : ui::Page(ctx, parent), kind_(kind) {
    setObjectName(QStringLiteral("TF_jh_shou"));
    searchBar_ = new ui::SearchBar(this);

    grid_ = new ui::DataGrid(this);
    grid_->setRowHeight(27);
    grid_->setTitleHeight(25);
    grid_->view()->setAlternatingRowColors(false); // every cell on white
    grid_->setColumns({
        {QStringLiteral("j_name"), QStringLiteral("计划名称"), ui::ColumnKind::Text, 120},
        {QStringLiteral("j_sdate"), QStringLiteral("开始时间"), ui::ColumnKind::Day, 80},
        {QStringLiteral("j_edate"), QStringLiteral("结束时间"), ui::ColumnKind::Day, 80},
        {QStringLiteral("j_jine"), QStringLiteral("计划金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("x_wcjine"), QStringLiteral("完成金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("x_yujine"), QStringLiteral("剩余金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("j_other"), QStringLiteral("备注"), ui::ColumnKind::Text, 120},
        {QStringLiteral("id"), QStringLiteral("进度"), ui::ColumnKind::Integer, 140},
    });
    // Column 7 is the last in the list above, the one bound to id; the bar takes its figures from
    // the two named columns. The index must change if a column is inserted before it.
    ui::ProgressCell::install(grid_, 7, QStringLiteral("x_wcjine"), QStringLiteral("j_jine"),
                              ui::ProgressCell::ZeroWhole::Nothing);

    // search() has no guard of its own, so it gets one here; openDialog() and deleteCurrent()
    // bring theirs.
    connect(searchBar_->searchButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { search(); }); });
    connect(searchBar_->addButton(), &QPushButton::clicked, this, [this] { addPlan(); });
    connect(searchBar_->editButton(), &QPushButton::clicked, this, [this] { editPlan(); });
    connect(searchBar_->deleteButton(), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this](int) { editPlan(); });
    searchBar_->bindKeys(this, grid_);
}

ui::Toolbar* TF_jh_shou::listToolbar() const {
    // The conversion to ui::Toolbar* needs the full SearchBar type, which the header only
    // declares.
    return searchBar_;
}

// One page class serves both kinds of plan; the kind it was opened for names it.
QString TF_jh_shou::listName() const {
    return QString::fromUtf8(ui::textOf(kind_).plansCaption);
}

void TF_jh_shou::pageShown() {
    const QDate today = store::Clock::today();
    // The range applies to start days: on 2024-05-15 it runs from 2024-01-01 to 2024-05-15, so a
    // plan that starts on the 16th is not listed until the range is widened. It is set anew
    // whenever this method runs.
    searchBar_->setRange(QDate(today.year(), 1, 1), today);
    ui::guard(this, [&] { search(); });
}

void TF_jh_shou::relayout() {
    ui::layoutToolbarPage(this, searchBar_, grid_, nullptr);
}

void TF_jh_shou::search() {
    grid_->clear();
    grid_->setQuery(planList(db(), kind(), searchBar_->start(), searchBar_->end(), searchBar_->keyword()));
}

void TF_jh_shou::openDialog(const std::optional<Plan>& editing) {
    ui::guard(this, [&] {
        {
            // The inner block destroys the dialog before the search starts. The result of exec()
            // is not looked at, so the list is read again after a cancel too.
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
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const ui::QueryModel* m = grid_->model();
    Plan plan;
    // The plan is put together from the grid's row, not read from the store again, so the dialog
    // opens with the values of the last search.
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
        const int row = grid_->currentRow();
        if (row < 0)
            return;
        // Taken before the question is asked, so the delete applies to the row that was current at
        // the click.
        const qint64 id = grid_->model()->integer(row, QStringLiteral("id"));
        if (!ui::msg::confirmDelete(this))
            return;
        deletePlan(db(), kind(), id);
        search();
    });
}

} // namespace planning
