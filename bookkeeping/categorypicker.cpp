/*
 * Offers the sub-categories of one entry kind in two lists and reports the picked one through
 * chosen(). open() loads both lists, refills the top-level combo and clears the filter; picking a
 * top-level category later reloads the first list only. Text typed on either list reaches
 * eventFilter(), which builds filter_, and setFilter() applies it to both lists by hiding rows,
 * without a new query. Clicks, Enter and Space all end in choose(), which turns a visible row into
 * an id and a name.
 */
#include "categorypicker.h"
#include "entrykindtraits.h"
#include "entrystore.h"

#include "store/day.h"
#include "store/lookups.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bookkeeping {

namespace {
const char* const ShowAll = "全部显示";

// Only the name is a column. The ids are read from the model by field name, which is why choose()
// can be told a different id field for each list.
ui::DataGrid* nameGrid(QWidget* parent, const QString& objectName) {
    auto* grid = new ui::DataGrid(parent, objectName);
    grid->setColumns({{QStringLiteral("f_name"), QStringLiteral("小类名称"), ui::ColumnKind::Text, 100}});
    grid->view()->setAccessibleName(QStringLiteral("小类名称"));
    return grid;
}
} // namespace

CategoryPicker::CategoryPicker(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent)
    : QTabWidget(parent), ctx_(ctx), kind_(kind) {
    setObjectName(QStringLiteral("sPageControl1"));

    auto* tree = new QWidget;
    tree->setObjectName(QStringLiteral("sTabSheet1"));
    parents_ = new QComboBox(tree);
    parents_->setObjectName(QStringLiteral("sComboBox1"));
    parents_->setEditable(false);
    parents_->setAccessibleName(QStringLiteral("大类"));
    create_ = new QPushButton(QStringLiteral("创建新分类"), tree);
    create_->setObjectName(QStringLiteral("sSpeedButton3"));
    create_->setAccessibleName(create_->text());
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
    // it.
    create_->setAutoDefault(false);
    create_->setCursor(Qt::PointingHandCursor);
    all_ = nameGrid(tree, QStringLiteral("DBGridEh1"));
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(parents_, 1);
    top->addWidget(create_);
    auto* tv = new QVBoxLayout(tree);
    tv->setContentsMargins(3, 3, 3, 3);
    tv->setSpacing(3);
    tv->addLayout(top);
    tv->addWidget(all_, 1);
    addTab(tree, QStringLiteral("分类"));

    auto* recent = new QWidget;
    recent->setObjectName(QStringLiteral("sTabSheet2"));
    frequent_ = nameGrid(recent, QStringLiteral("DBGridEh2"));
    auto* rv = new QVBoxLayout(recent);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(frequent_);
    addTab(recent, QStringLiteral("常用"));

    connect(parents_, &QComboBox::currentIndexChanged, this, [this] {
        ui::guard(this, [&] { showSubCategories(); });
        setFilter(filter_);
    });
    connect(create_, &QPushButton::clicked, this, &CategoryPicker::createCategoryRequested);
    // The two queries name the category's id differently: id in the full list, f_fenleiid in the
    // frequent one.
    for (auto [grid, idField] : {std::pair{all_, "id"}, std::pair{frequent_, "f_fenleiid"}}) {
        connect(grid->view(), &QTableView::clicked, this,
                [this, grid, idField](const QModelIndex& i) { choose(grid, i.row(), idField); });
        // Enter on a list (the grid's own key)
        connect(grid, &ui::DataGrid::rowDoubleClicked, this,
                [this, grid, idField](int row) { choose(grid, row, idField); });
        // Without this attribute the view gets no input method events, and text composed through
        // one, such as Chinese, could not be typed into the filter.
        grid->view()->setAttribute(Qt::WA_InputMethodEnabled);
        grid->view()->installEventFilter(this);
    }
}

void CategoryPicker::focusList() {
    ui::DataGrid* grid = currentIndex() == 0 ? all_ : frequent_;
    grid->view()->setFocus(Qt::TabFocusReason);
}

// Hides the rows whose name does not hold `text` and makes the first row left current.
void CategoryPicker::setFilter(const QString& text) {
    filter_ = text;
    for (ui::DataGrid* grid : {all_, frequent_}) {
        int first = -1;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const bool shown = grid->model()->text(row, QStringLiteral("f_name")).contains(text, Qt::CaseInsensitive);
            grid->view()->setRowHidden(row, !shown);
            if (shown && first < 0)
                first = row;
        }
        // With no match the current row may still be a hidden one, so choose() and the Space key
        // test isRowHidden() themselves.
        if (first >= 0)
            grid->selectRow(first);
        else
            grid->view()->clearSelection();
        grid->view()->setAccessibleDescription(text.isEmpty() ? QString() : QStringLiteral("筛选：") + text);
    }
}

bool CategoryPicker::eventFilter(QObject* o, QEvent* e) {
    ui::DataGrid* grid = o == all_->view() ? all_ : o == frequent_->view() ? frequent_ : nullptr;
    if (!grid)
        return QTabWidget::eventFilter(o, e);
    // Only committed text extends the filter; the composing text before it is swallowed too, so
    // that the view does not handle it.
    if (e->type() == QEvent::InputMethod) {
        const QString typed = static_cast<QInputMethodEvent*>(e)->commitString();
        if (!typed.isEmpty())
            setFilter(filter_ + typed);
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Shift and the keypad still count as typing, while Ctrl, Alt and Meta combinations pass on to
    // the view.
    const bool plain = (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    // Space comes before the printable test below, which it would pass and so end up in the filter
    // instead of choosing.
    if (plain && k->key() == Qt::Key_Space) {
        const int row = grid->currentRow();
        if (row >= 0 && !grid->view()->isRowHidden(row))
            choose(grid, row, grid == all_ ? "id" : "f_fenleiid");
        return true;
    }
    if (plain && k->key() == Qt::Key_Backspace) {
        if (!filter_.isEmpty())
            setFilter(filter_.chopped(1));
        return true;
    }
    const QString typed = k->text();
    if (plain && !typed.isEmpty() && typed.at(0).isPrint()) {
        setFilter(filter_ + typed);
        return true;
    }
    return false;
}

void CategoryPicker::open() {
    all_->setQuery(store::allSubCategoriesQuery(ctx_.db, kind_));
    frequent_->setQuery(frequentCategoriesQuery(ctx_.db, kind_, store::Clock::today(), traitsOf(kind_).frequentDays));
    show();
    raise();
    // Each change of the combo's current item would otherwise run showSubCategories() and
    // setFilter(); as the signals are blocked, the filter is reset by hand at the end.
    const QSignalBlocker block(parents_); // the list already shows every sub-category
    parents_->clear();
    parents_->addItem(QString::fromUtf8(ShowAll));
    for (const store::NamedId& c : store::topLevelCategories(ctx_.db, kind_))
        parents_->addItem(c.name, c.id);
    parents_->setCurrentIndex(0);
    setFilter(QString());
}

void CategoryPicker::showSubCategories() {
    // Index 0 is the show-all entry, which carries no id, and -1 means nothing is current; both
    // give the full list.
    if (parents_->currentIndex() <= 0)
        all_->setQuery(store::allSubCategoriesQuery(ctx_.db, kind_));
    else
        all_->setQuery(store::subCategoriesQuery(ctx_.db, kind_, parents_->currentData().toLongLong()));
}

void CategoryPicker::choose(ui::DataGrid* grid, int row, const char* idField) {
    if (row < 0 || row >= grid->rowCount() || grid->view()->isRowHidden(row))
        return;
    emit chosen(grid->model()->integer(row, QLatin1String(idField)),
                grid->model()->text(row, QStringLiteral("f_name")));
}

} // namespace bookkeeping
