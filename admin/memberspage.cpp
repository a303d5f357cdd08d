/*
 * Shows the family members in a grid and lets the user add, edit and delete them. The buttons, a
 * double click and the list keys lead to the same few handlers, which open the member dialog or
 * call the members functions and then reload the grid. The grid is thus a snapshot of the table,
 * and ids and names are taken from its current row.
 */
#include "memberspage.h"
#include "memberdialog.h"
#include "members.h"

#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/listkeys.h"
#include "ui/messages.h"

#include <QPushButton>

namespace admin {

namespace {
QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setFixedSize(73, 25);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

Tf_jtcy::Tf_jtcy(ui::AppContext& ctx, QWidget* parent)
    : Page(ctx, parent), addButton_(makeButton(this, QStringLiteral("增加"), QStringLiteral("sSpeedButton4"))),
      editButton_(makeButton(this, QStringLiteral("修改"), QStringLiteral("sSpeedButton5"))),
      deleteButton_(makeButton(this, QStringLiteral("删除"), QStringLiteral("sSpeedButton7"))),
      grid_(new ui::DataGrid(this)) {
    setObjectName(QStringLiteral("Tf_jtcy"));
    resize(814, 489);
    grid_->setColumns({{QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::Integer, 60},
                       {QStringLiteral("s_name"), QStringLiteral("成员名称"), ui::ColumnKind::Text, 200},
                       {QStringLiteral("s_other"), QStringLiteral("备注"), ui::ColumnKind::Text, 400}});
    grid_->setRowHeight(25);
    grid_->setTitleHeight(25);

    // The handlers reach database code that can throw, and Qt does not support exceptions leaving
    // a slot, so each body runs inside ui::guard.
    connect(addButton_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { addMember(); }); });
    connect(editButton_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { editMember(); }); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this] { ui::guard(this, [&] { editMember(); }); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { deleteMember(); }); });
    ui::bindListKeys(this, grid_,
                     {addButton_, editButton_, deleteButton_, nullptr, [this] { ui::guard(this, [&] { reload(); }); }});
}

void Tf_jtcy::relayout() {
    // Designed at 814 × 489: the buttons keep their distance from the right edge, the grid fills
    // the page below them.
    const int w = width();
    // The buttons are 73 wide and 80 apart, which leaves gaps of 7. At width 814 they start at
    // 568, 648 and 728, and the last ends 13 before the edge.
    addButton_->move(w - 246, 6);
    editButton_->move(w - 166, 6);
    deleteButton_->move(w - 86, 6);
    grid_->setGeometry(0, 40, w, height() - 40);
}

void Tf_jtcy::pageShown() {
    // Only the first show loads the list; later changes made here reload it themselves.
    if (!loaded_)
        ui::guard(this, [&] { reload(); });
}

void Tf_jtcy::reload() {
    loaded_ = true;
    grid_->setQuery(members::list(db()));
}

void Tf_jtcy::addMember() {
    {
        // Without a member id the dialog inserts. Its result is not looked at, since it saves
        // while open.
        Tf_user_dialog dialog(db(), this);
        dialog.exec();
    }
    reload();
}

void Tf_jtcy::editMember() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const auto* m = grid_->model();
    {
        Tf_user_dialog dialog(db(), this, QString::number(m->integer(row, QStringLiteral("id"))),
                              m->text(row, QStringLiteral("s_name")), m->text(row, QStringLiteral("s_other")),
                              ctx().forgetPassword);
        dialog.exec();
    }
    reload();
}

void Tf_jtcy::deleteMember() {
    // Spares the user a pointless question; removeWithEntries() repeats the test against the
    // database itself.
    if (grid_->rowCount() <= 1)
        return;
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    // Read before the delete, because the name is still needed once the row is gone.
    const qint64 id = grid_->model()->integer(row, QStringLiteral("id"));
    const QString name = grid_->model()->text(row, QStringLiteral("s_name"));
    if (!ui::msg::question(this, QStringLiteral("是否确定删除？删除用户，会删除和该账户相关联的记账信息！"),
                           QString::fromUtf8(ui::msg::DeleteCaption)))
        return;
    if (members::removeWithEntries(db(), id) && ctx().forgetPassword)
        ctx().forgetPassword(name);
    // Also after a refusal, which can mean that the member had already vanished.
    reload();
}

} // namespace admin
