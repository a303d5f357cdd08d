/*
 * Shows the top-level categories in the left grid and the sub-categories of the current one in the
 * right grid, with actions on the rows of both. Row buttons and keys end in the same two handlers,
 * which work on the current row of their grid and not on the widget that was used. Selection
 * drives loading: a change of the left grid's current row queries the right one. After a change
 * the affected grid is queried again, so no row is edited in place.
 */
#include "categorypage.h"
#include "categoryadddialog.h"
#include "categorymovedialog.h"
#include "categoryrenamedialog.h"
#include "categorystore.h"

#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/listkeys.h"
#include "ui/messages.h"
#include "ui/svgpicture.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

namespace categories {

namespace {

// Position of the action column in the list makeGrid() passes to setColumns; the two must change
// together or the buttons cover another column.
constexpr int ActionColumn = 2;
const char* const DeleteCaption = "栎栎软件删除提示";

// The row buttons' pictures: a pencil, a green down arrow, a red cross.
QIcon actionIcon(TF_srfl::Action a) {
    switch (a) {
    case TF_srfl::Action::Rename:
        return ui::svgIcon(QStringLiteral("row-rename"));
    case TF_srfl::Action::Move:
        return ui::svgIcon(QStringLiteral("row-move"));
    case TF_srfl::Action::Delete:
        return ui::svgIcon(QStringLiteral("row-delete"));
    }
    return {};
}

QString actionText(TF_srfl::Action a) {
    switch (a) {
    case TF_srfl::Action::Rename:
        return QStringLiteral("修改");
    case TF_srfl::Action::Move:
        return QStringLiteral("移动");
    case TF_srfl::Action::Delete:
        return QStringLiteral("删除");
    }
    return {};
}

// rowButton() finds a button by this name, so the names must differ within one cell.
QString actionName(TF_srfl::Action a) {
    switch (a) {
    case TF_srfl::Action::Rename:
        return QStringLiteral("btnRename");
    case TF_srfl::Action::Move:
        return QStringLiteral("btnMove");
    case TF_srfl::Action::Delete:
        return QStringLiteral("btnDelete");
    }
    return {};
}

// Shown in the tooltips, but bindRowKeys() also parses the texts for Move and Delete as key
// sequences, so those must stay valid ones. The Rename text cannot be used that way: QKeySequence
// would read it as a chord, Enter followed by F2.
QString actionKeys(TF_srfl::Action a) {
    switch (a) {
    case TF_srfl::Action::Rename:
        return QStringLiteral("Enter, F2");
    case TF_srfl::Action::Move:
        return QStringLiteral("Ctrl+M");
    case TF_srfl::Action::Delete:
        return QStringLiteral("Delete");
    }
    return {};
}

// The list's keys for its row buttons' actions.
void bindRowKeys(ui::DataGrid* grid, const QList<TF_srfl::Action>& actions, const std::function<void(TF_srfl::Action)>& run) {
    // Does not consult `actions`: a double click renames even if the list leaves Rename out.
    QObject::connect(grid, &ui::DataGrid::rowDoubleClicked, grid, [run] { run(TF_srfl::Action::Rename); });
    for (TF_srfl::Action a : actions) {
        const QStringList keys = a == TF_srfl::Action::Rename ? QStringList{QStringLiteral("F2")}
                                                               : QStringList{actionKeys(a)};
        for (const QString& key : keys) {
            // Both grids of the page bind F2 and Delete. WidgetShortcut limits each to the view
            // that has the focus; with a window-wide context the keys would be ambiguous and
            // neither action would run.
            auto* s = new QShortcut(QKeySequence(key), grid->view(), nullptr, nullptr, Qt::WidgetShortcut);
            QObject::connect(s, &QShortcut::activated, grid, [grid, run, a] {
                if (grid->currentRow() >= 0)
                    run(a);
            });
        }
    }
}

// Puts the picture buttons into the action column of every row the grid has fetched; a click makes
// its row current and then runs the action.
void installRowButtons(ui::DataGrid* grid, QList<TF_srfl::Action> actions, std::function<void(TF_srfl::Action)> run) {
    // Captures by value, since the connections below keep this lambda long after the function has
    // returned.
    auto fill = [grid, actions, run](int first, int last) {
        for (int row = first; row <= last; ++row) {
            auto* cell = new QWidget;
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            for (TF_srfl::Action a : actions) {
                auto* b = new QToolButton(cell);
                b->setObjectName(actionName(a));
                b->setText(actionText(a));
                b->setAccessibleName(actionText(a));
                b->setIcon(actionIcon(a));
                b->setIconSize(QSize(14, 14));
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                b->setAutoRaise(true);
                b->setFixedSize(50, 23);
                b->setCursor(Qt::PointingHandCursor);
                // inside the list, where Tab never goes: the list's own keys do the same
                b->setFocusPolicy(Qt::NoFocus);
                b->setToolTip(QStringLiteral("%1 (%2)").arg(actionText(a), actionKeys(a)));
                QObject::connect(b, &QToolButton::clicked, grid, [grid, cell, a, run] {
                    // the row of the cell now (rows above it never change while it lives)
                    const QModelIndex at = grid->view()->indexAt(cell->geometry().center());
                    // The handlers read the grid's current row, so it has to move before the
                    // action runs. Otherwise a click on the delete button of row 3 while row 0 is
                    // current would act on row 0.
                    if (at.isValid())
                        grid->selectRow(at.row());
                    run(a);
                });
                layout->addWidget(b);
            }
            layout->addStretch(1);
            // The view takes ownership of the cell and deletes it along with its buttons.
            grid->view()->setIndexWidget(grid->model()->index(row, ActionColumn), cell);
        }
    };
    // A reset covers the rows present at once, and rows fetched later come through rowsInserted,
    // so only new rows get cells. An empty result calls fill(0, -1), whose loop does not run.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid,
                     [grid, fill] { fill(0, grid->model()->rowCount() - 1); });
    QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, grid,
                     [fill](const QModelIndex&, int first, int last) { fill(first, last); });
}

ui::DataGrid* makeGrid(QWidget* parent, const QString& name, const QString& title, int nameWidth, int actionWidth) {
    auto* g = new ui::DataGrid(parent, name);
    // The first column displays a row number, yet the handlers read the record's id from the model
    // under the same field name. The action column has no field because widgets cover its cells.
    g->setColumns({{QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::RowNumber, 45},
                   {QStringLiteral("f_name"), title, ui::ColumnKind::Text, nameWidth},
                   {QString(), QStringLiteral("操作"), ui::ColumnKind::Text, actionWidth}});
    g->setRowHeight(25);
    g->setTitleHeight(25);
    return g;
}

} // namespace

// The action widths follow from the fixed 50-pixel buttons: 104 holds two and 154 holds three,
// each with 4 to spare. The columns add up to 45 + 130 + 104 = 279 in a grid 282 wide, and to 45 +
// 160 + 154 = 359 in one 362 wide.
TF_srfl::TF_srfl(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent)
    : Page(ctx, parent), kind_(kind), addButton_(new QPushButton(QStringLiteral("新增分类"), this)),
      topLevelGrid_(makeGrid(this, QStringLiteral("DBGridEh1"), QStringLiteral("大类名称"), 130, 104)),
      subCategoryGrid_(makeGrid(this, QStringLiteral("DBGridEh2"), QStringLiteral("小类名称"), 160, 154)) {
    setObjectName(QStringLiteral("TF_srfl"));
    addButton_->setObjectName(QStringLiteral("sSpeedButton1"));
    addButton_->setAccessibleName(addButton_->text());
    addButton_->setProperty("primary", true);
    addButton_->setCursor(Qt::PointingHandCursor);
    addButton_->setGeometry(10, 8, 97, 25);
    topLevelGrid_->setGeometry(10, 40, 282, 377);
    auto* between = new QLabel(QStringLiteral("下属小分类>>"), this);
    between->setObjectName(QStringLiteral("sLabel1"));
    between->setAlignment(Qt::AlignCenter);
    // Fills the gap between the grids: the left one ends at 10 + 282 = 292, and 292 + 96 = 388 is
    // where the right one starts. The top, 40 + 188 - 12 = 216, puts the label at half the grids'
    // height.
    between->setGeometry(292, 40 + 377 / 2 - 12, 96, 24);
    subCategoryGrid_->setGeometry(388, 40, 362, 377);

    // Must be connected before the first query, which pageShown() starts, or the rows of that
    // query would get no buttons.
    installRowButtons(topLevelGrid_, {Action::Rename, Action::Delete},
                      [this](Action a) { ui::guard(this, [&] { topLevelAction(a); }); });
    installRowButtons(subCategoryGrid_, {Action::Rename, Action::Move, Action::Delete},
                      [this](Action a) { ui::guard(this, [&] { subCategoryAction(a); }); });
    bindRowKeys(topLevelGrid_, {Action::Rename, Action::Delete},
                [this](Action a) { ui::guard(this, [&] { topLevelAction(a); }); });
    bindRowKeys(subCategoryGrid_, {Action::Rename, Action::Move, Action::Delete},
                [this](Action a) { ui::guard(this, [&] { subCategoryAction(a); }); });
    topLevelGrid_->view()->setAccessibleName(QStringLiteral("大类列表"));
    subCategoryGrid_->view()->setAccessibleName(QStringLiteral("小类列表"));
    connect(addButton_, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { addCategory(); }); });
    ui::bindListKeys(this, nullptr, {addButton_});
    connect(topLevelGrid_, &ui::DataGrid::currentRowChanged, this,
            [this] { ui::guard(this, [&] { loadSubCategories(); }); });
}

// Gives null for a row that has no cell yet and for an action the grid does not offer, such as
// Move among the top-level categories.
QWidget* TF_srfl::rowButton(ui::DataGrid* grid, int row, Action action) const {
    QWidget* cell = grid->view()->indexWidget(grid->model()->index(row, ActionColumn));
    return cell ? cell->findChild<QToolButton*>(actionName(action)) : nullptr;
}

void TF_srfl::pageShown() {
    ui::guard(this, [&] { loadTopLevel(); });
}

void TF_srfl::loadTopLevel() {
    // the first row becomes current, which loads its sub-categories
    topLevelGrid_->setQuery(topLevelQuery(db(), kind_));
}

void TF_srfl::loadSubCategories() {
    const int row = topLevelGrid_->currentRow();
    // Without a current category the right grid is cleared, as it would otherwise go on showing
    // the sub-categories of the previous one.
    if (row < 0) {
        subCategoryGrid_->clear();
        return;
    }
    subCategoryGrid_->setQuery(
        subCategoriesQuery(db(), kind_, topLevelGrid_->model()->integer(row, QStringLiteral("id"))));
}

void TF_srfl::addCategory() {
    {
        // The block destroys the dialog before the reload. The result of exec() says nothing about
        // changes: each save is stored at once, and the close buttons reject even after several
        // additions.
        CategoryAddDialog dialog(ctx(), kind_, this);
        dialog.exec();
    }
    loadTopLevel();
}

// Everything but Rename takes the delete path. That holds because the constructor gives this grid
// Rename and Delete only; another action added there needs its own branch here.
void TF_srfl::topLevelAction(Action action) {
    const int row = topLevelGrid_->currentRow();
    if (row < 0)
        return;
    const qint64 id = topLevelGrid_->model()->integer(row, QStringLiteral("id"));
    if (action == Action::Rename) {
        {
            Tf_fledit_dialog dialog(ctx(), kind_, id, topLevelGrid_->model()->text(row, QStringLiteral("f_name")),
                                    this);
            dialog.exec();
        }
        loadTopLevel();
        return;
    }
    // Even one sub-category blocks the deletion, before any question is asked. The count comes
    // from the database because the right grid may not have fetched all its rows.
    if (subCategoryCount(db(), kind_, id) > 0) {
        ui::msg::info(this, QStringLiteral("请先删除该分类下的小类，再删除大类！"));
        return;
    }
    if (!ui::msg::question(this, QStringLiteral("是否确定删除该大类？"), QString::fromUtf8(DeleteCaption)))
        return;
    deleteTopLevel(db(), kind_, id);
    loadTopLevel();
}

void TF_srfl::subCategoryAction(Action action) {
    const int row = subCategoryGrid_->currentRow();
    if (row < 0)
        return;
    const auto* m = subCategoryGrid_->model();
    const qint64 id = m->integer(row, QStringLiteral("id"));
    const QString name = m->text(row, QStringLiteral("f_name"));
    switch (action) {
    case Action::Rename: {
        Tf_fledit_dialog dialog(ctx(), kind_, id, name, this);
        dialog.exec();
        break;
    }
    case Action::Move: {
        const int top = topLevelGrid_->currentRow();
        // With no current row on the left the name is empty, and the move dialog preselects a
        // category only if one matches it.
        const QString parentName = top < 0 ? QString() : topLevelGrid_->model()->text(top, QStringLiteral("f_name"));
        Tf_flmove_dialog dialog(ctx(), kind_, id, name, parentName, this);
        dialog.exec();
        break;
    }
    case Action::Delete:
        // Declining leaves at once without a reload, whereas a cancelled rename or move dialog
        // still reaches the reload below.
        if (!ui::msg::question(this, QStringLiteral("是否确定删除该小类？"), QString::fromUtf8(DeleteCaption)))
            return;
        deleteSubCategory(db(), kind_, id);
        break;
    }
    // Reloading only the right grid keeps the current top-level category selected. A sub-category
    // moved elsewhere drops out of the list here.
    loadSubCategories();
}

} // namespace categories
