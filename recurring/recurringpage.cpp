/*
 * Shows the recurring templates in a grid and turns toolbar clicks into calls on the dialog or the
 * template store. Edit, pause and delete take the chosen row from the grid, and a change ends in
 * refresh, so the rows come from a new templateList query and no copy is kept here. Id 0 means "no
 * row" in currentId but "new template" in openDialog, so it has to be tested in between.
 */
#include "recurringpage.h"
#include "templatedialog.h"
#include "templatestore.h"

#include "store/day.h"
#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/toolbar.h"

#include <QPushButton>

namespace recurring {

TF_zhouqi::TF_zhouqi(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_zhouqi"));
    toolbar_ = new ui::Toolbar(this);
    auto* add = toolbar_->addButton(QStringLiteral("新增"), QStringLiteral("addButton"));
    auto* edit = toolbar_->addButton(QStringLiteral("修改"), QStringLiteral("editButton"));
    pauseButton_ = toolbar_->addButton(QStringLiteral("暂停"), QStringLiteral("pauseButton"));
    auto* del = toolbar_->addButton(QStringLiteral("删除"), QStringLiteral("deleteButton"));
    toolbar_->addStretch();
    grid_ = new ui::DataGrid(this);
    // The keys must match the names and aliases that templateList selects; it also selects id and
    // z_paused, which are read by code here and have no column.
    grid_->setColumns({
        {QStringLiteral("z_kindname"), QStringLiteral("类型"), ui::ColumnKind::Text, 45},
        {QStringLiteral("f_name"), QStringLiteral("分类 / 账户"), ui::ColumnKind::Text, 120},
        {QStringLiteral("z_jine"), QStringLiteral("金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("z_rule"), QStringLiteral("周期"), ui::ColumnKind::Text, 150},
        {QStringLiteral("z_nextshown"), QStringLiteral("下次日期"), ui::ColumnKind::Text, 85},
        {QStringLiteral("z_name"), QStringLiteral("账户"), ui::ColumnKind::Text, 80},
        {QStringLiteral("s_name"), QStringLiteral("成员"), ui::ColumnKind::Text, 60},
        {QStringLiteral("z_other"), QStringLiteral("备注"), ui::ColumnKind::Text, 120},
    });
    grid_->setTitleHeight(25);
    grid_->setRowHeight(25);

    // Wraps an action in a slot without parameters, so the signals' own arguments are dropped and
    // the work runs through ui::guard.
    auto guarded = [this](auto work) { return [this, work] { ui::guard(this, work); }; };
    connect(add, &QPushButton::clicked, this, guarded([this] { openDialog(0); }));
    connect(edit, &QPushButton::clicked, this, guarded([this] {
                // With no row chosen the id is 0, which openDialog would take as a request for a
                // new template.
                if (const qint64 id = currentId())
                    openDialog(id);
            }));
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, guarded([this] {
                if (const qint64 id = currentId())
                    openDialog(id);
            }));
    connect(pauseButton_, &QPushButton::clicked, this, guarded([this] { togglePause(); }));
    connect(del, &QPushButton::clicked, this, guarded([this] { remove(); }));
    connect(grid_, &ui::DataGrid::currentRowChanged, this, [this](int row) {
        // A negative row means nothing is chosen and must not reach the model; the button then
        // falls back to 暂停.
        const bool paused = row >= 0 && grid_->model()->integer(row, QStringLiteral("z_paused")) != 0;
        pauseButton_->setText(paused ? QStringLiteral("恢复") : QStringLiteral("暂停"));
        pauseButton_->setAccessibleName(pauseButton_->text());
    });
}

void TF_zhouqi::pageShown() {
    ui::guard(this, [this] { refresh(); });
}

void TF_zhouqi::relayout() {
    ui::layoutToolbarPage(this, toolbar_, grid_, nullptr, 80, height() - 60);
}

void TF_zhouqi::refresh() {
    grid_->setQuery(templateList(db()));
}

qint64 TF_zhouqi::currentId() const {
    const int row = grid_->currentRow();
    return row < 0 ? 0 : grid_->model()->integer(row, QStringLiteral("id"));
}

void TF_zhouqi::openDialog(qint64 editingId) {
    {
        Tf_zhouqi_dialog dialog(db(), editingId, this);
        dialog.exec();
    }
    // Runs whatever exec returned, since the dialog may have saved several templates before it was
    // closed.
    refresh();
}

void TF_zhouqi::togglePause() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const bool paused = grid_->model()->integer(row, QStringLiteral("z_paused")) != 0;
    // Today is passed so that a resumed template can skip the days that fell into its pause.
    setPaused(db(), currentId(), !paused, store::Clock::today());
    refresh();
    grid_->selectRow(qMin(row, grid_->rowCount() - 1));
}

void TF_zhouqi::remove() {
    const qint64 id = currentId();
    if (!id || !ui::msg::confirmDelete(this))
        return;
    deleteTemplate(db(), id);
    refresh();
}

} // namespace recurring
