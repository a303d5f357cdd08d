/*
 * Shows a query result as a read-only table with an optional row of totals under its columns.
 * setQuery() fills the model; the model's reset then reassigns the column delegates and fits the
 * widths, after which the first row is selected and announced through currentRowChanged. The
 * footer keeps its texts by logical column and takes each cell's position from the table's header
 * when it paints, so it follows moved, resized and scrolled columns. lastRow_ holds the row last
 * announced, with -1 for none.
 */
#include "datagrid.h"
#include "errortext.h"
#include "accessibility.h"
#include "finddialog.h"
#include "messages.h"

#include "store/amountlimit.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace ui {

// Draws the running number 3 pixels from the cell's left, on the same line as the other cells' texts
// (the rows are taller than the text, so 2 pixels from the top would sit above them).
class RowNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString number = o.text;
        // With the text emptied, the style draws only the background and selection; the number is
        // then painted by hand at its own offset.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        p->save();
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(o.rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, number);
        p->restore();
    }
};

// The footer row, drawn cell by cell under the grid's columns. A text wider than its cell is
// elided with "…" and shown whole as the cell's tooltip, so no total is cut without a sign.
class GridFooter : public QWidget {
public:
    GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
        setObjectName(QStringLiteral("gridFooter"));
        setFixedHeight(24);
        a11y::setRole(this, QAccessible::StaticText);
        describe();
    }

    // The painted totals as one sentence for screen readers: "合计，金额 ￥12.00".
    void describe() {
        QStringList parts;
        const QAbstractItemModel* m = view_->model();
        QHeaderView* h = view_->horizontalHeader();
        // Goes by visual position, so the sentence follows the order on the screen, while the
        // texts are looked up by logical column.
        for (int visual = 0; visual < h->count(); ++visual) {
            const int col = h->logicalIndex(visual);
            const QString t = texts.value(col);
            if (t.isEmpty() || h->isSectionHidden(col))
                continue;
            const QString title = m ? m->headerData(col, Qt::Horizontal).toString() : QString();
            parts << (isNumeric(t) && !title.isEmpty() ? title + QLatin1Char(' ') + t : t);
        }
        setAccessibleName(parts.isEmpty() ? QStringLiteral("表尾")
                                          : QStringLiteral("表尾：") + parts.join(QStringLiteral("，")));
    }

    // Looks at the first character only, so a count with a unit after it is numeric too. Numeric
    // texts are right-aligned and are announced with their column title.
    static bool isNumeric(const QString& t) {
        return t.startsWith(QStringLiteral("￥")) ||
               (!t.isEmpty() && (t[0].isDigit() || t[0] == QLatin1Char('.') || t[0] == QLatin1Char('-')));
    }
    QHash<int, QString> texts;
    QHash<int, QString> tips; // extra explanation of a cell
    QColor color = DataGrid::footerYellow();

    QFont boldFont() const {
        QFont f = font();
        f.setBold(true);
        return f;
    }
    // Header positions are relative to the view's viewport, so its left edge is added. With that
    // edge at 0, a section at 100 that is 80 wide gives a text area from 103, 74 wide.
    QRect textRect(int col) const {
        QHeaderView* h = view_->horizontalHeader();
        const int x = h->sectionViewportPosition(col) + view_->viewport()->geometry().left();
        return QRect(x + 3, 0, h->sectionSize(col) - 6, height());
    }
    // Measured in the bold font that paintEvent() uses; with another font the text would be cut at
    // the wrong place.
    QString shown(int col) const {
        return QFontMetrics(boldFont()).elidedText(texts.value(col), Qt::ElideRight, textRect(col).width());
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
            QHeaderView* h = view_->horizontalHeader();
            // Undoes the offset of textRect(). Beyond the last column the result is -1, for which
            // there is no tip.
            const int col = h->logicalIndexAt(pos.x() - view_->viewport()->geometry().left());
            QString tip = tips.value(col);
            // A difference between shown and stored text means the cell is elided; the whole text
            // then comes first and any extra explanation below it.
            if (col >= 0 && shown(col) != texts.value(col))
                tip = tip.isEmpty() ? texts.value(col) : texts.value(col) + QLatin1Char('\n') + tip;
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), color);
        p.setPen(QColor(0xC9, 0xBE, 0x8C));
        p.drawLine(0, 0, width(), 0);
        QHeaderView* h = view_->horizontalHeader();
        p.setFont(boldFont());
        for (int col = 0; col < h->count(); ++col) {
            if (h->isSectionHidden(col))
                continue;
            const QRect r = textRect(col);
            p.setPen(QColor(0xE2, 0xD6, 0xA0));
            // The separator falls on the last pixel of the section: for one at 100 that is 80
            // wide, right() is 176 and the line is at 179. It is drawn before the empty-text test,
            // so empty cells have it too.
            p.drawLine(r.right() + 3, 1, r.right() + 3, height());
            const QString t = texts.value(col);
            if (t.isEmpty())
                continue;
            // The overflow text stands in for a sum, so it is right-aligned like one.
            const bool numeric = isNumeric(t) || t == store::overflowText();
            p.setPen(QColor(0x5A, 0x3E, 0x00));
            p.drawText(r, Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft), shown(col));
        }
    }

private:
    QTableView* view_;
};

DataGrid::DataGrid(QWidget* parent, const QString& objectName)
    : QWidget(parent), view_(new QTableView(this)), model_(new QueryModel(this)), footer_(nullptr),
      rowNumbers_(new RowNumberDelegate(view_)) {
    setObjectName(objectName);
    view_->setObjectName(objectName + QStringLiteral("_view"));
    view_->setAccessibleName(QStringLiteral("数据列表"));
    // Must come before the selection model is used below, because setModel() creates a new one;
    // connections to an earlier one would get no more signals. The footer also reads the model as
    // soon as it is constructed.
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(23);
    view_->horizontalHeader()->setFixedHeight(25);
    view_->horizontalHeader()->setSectionsMovable(true);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    // Tab leaves the table for the next widget instead of stepping through its cells.
    view_->setTabKeyNavigation(false);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setItemDelegate(new QStyledItemDelegate(view_));
    view_->viewport()->installEventFilter(this);

    footer_ = new GridFooter(view_, this);
    footer_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    // A reset can bring different columns, so both the delegates and the widths are set anew.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyDelegates();
        fitColumns();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        const int row = current.isValid() ? current.row() : -1;
        if (row != lastRow_) {
            lastRow_ = row;
            emit currentRowChanged(row);
        }
    });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(view_->horizontalHeader(), &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));

    connect(model_, &QueryModel::readFailed, this, [this](const QString& message) {
        msg::error(this, QStringLiteral("列表没有读完，只显示了前%1行。\n").arg(model_->rowCount()) + errorText(message));
    });

    // Works while the focus is in this table or a child of it, so two grids in one window do not
    // compete for the key.
    auto* find = new QShortcut(QKeySequence::Find, view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &DataGrid::openFind);
    // Enter opens the current row, as a double click does
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), view_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            if (currentRow() >= 0)
                emit rowDoubleClicked(currentRow());
        });
    }
}

void DataGrid::setQuery(store::Statement&& statement) {
    // Forgetting the old row makes sure that row 0 of the new result is announced even if row 0
    // was current before; listeners would otherwise keep showing the old record.
    lastRow_ = -1;
    try {
        model_->setQuery(std::move(statement));
    } catch (...) {
        // A failed query leaves an empty grid, not half of a result. Listeners are told that no
        // row is current before the caller gets the exception.
        model_->clear();
        emit currentRowChanged(-1);
        throw;
    }
    if (model_->rowCount() > 0)
        selectRow(0);
    else
        emit currentRowChanged(-1);
}

void DataGrid::clear() {
    model_->clear();
    lastRow_ = -1;
    emit currentRowChanged(-1);
}

// The delegate is remembered by logical column and assigned again after each model reset, so it
// may be set before the first query. Neither the map nor the table takes ownership; the delegate
// has to live as long as the grid uses it.
void DataGrid::setColumnDelegate(int column, QAbstractItemDelegate* delegate) {
    columnDelegates_.insert(column, delegate);
    applyDelegates();
}

void DataGrid::applyDelegates() {
    for (int c = 0; c < model_->columnCount(); ++c) {
        QAbstractItemDelegate* custom = columnDelegates_.value(c);
        const bool number = model_->columns()[c].kind == ColumnKind::RowNumber;
        // A custom delegate wins over the row-number one; nullptr returns the column to the
        // table's general delegate, which clears what an earlier query had set.
        view_->setItemDelegateForColumn(c, custom ? custom : number ? rowNumbers_ : nullptr);
    }
}

void DataGrid::setTitleHeight(int px) { view_->horizontalHeader()->setFixedHeight(px); }

void DataGrid::setRowHeight(int px) {
    view_->verticalHeader()->setDefaultSectionSize(px);
}

void DataGrid::setFooterVisible(bool visible) {
    footer_->setVisible(visible);
}

QColor DataGrid::footerYellow() {
    return QColor(0xFF, 0xF4, 0xC2);
}

void DataGrid::setFooterColor(const QColor& c) {
    footer_->color = c;
    footer_->update();
}

// The total is passed as a function so that an overflow while adding up happens inside
// unlessOverflow(). The footer then shows the overflow text instead of a wrong sum.
void DataGrid::setFooterSum(int column, const std::function<store::Money()>& total) {
    store::Money sum;
    if (store::unlessOverflow([&] { sum = total(); })) {
        setFooterSum(column, sum);
        return;
    }
    setFooterOverflow(column);
}

void DataGrid::setFooterOverflow(int column) {
    // The text has to be set first, because setFooterText() removes the column's tip.
    setFooterText(column, store::overflowText());
    footer_->tips.insert(column, QStringLiteral("金额合计太大，无法准确计算。请修改或删除金额过大的记录。"));
}

QString DataGrid::footerShownText(int column) const { return footer_->shown(column); }

// Also makes a hidden footer visible, and drops the old tip since it explained the previous text.
void DataGrid::setFooterText(int column, const QString& text) {
    footer_->tips.remove(column);
    footer_->texts.insert(column, text);
    footer_->describe();
    footer_->show();
    footer_->update();
}

QString DataGrid::footerText(int column) const {
    return footer_->texts.value(column);
}

// Empties the footer but leaves it visible, so the table's height does not jump while totals are
// replaced.
void DataGrid::clearFooter() {
    footer_->texts.clear();
    footer_->tips.clear();
    footer_->describe();
    footer_->update();
}

int DataGrid::currentRow() const {
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::selectRow(int row) {
    // A row outside the result is ignored and the current selection stays.
    if (row < 0 || row >= model_->rowCount())
        return;
    // Setting the current index is what drives currentRow() and the change signal.
    view_->setCurrentIndex(model_->index(row, 0));
    view_->selectRow(row);
}

void DataGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fitColumns();
}

bool DataGrid::eventFilter(QObject* o, QEvent* e) {
    // The viewport can change width while the grid does not, for example when a vertical scroll
    // bar appears, so resizeEvent() alone is not enough.
    if (o == view_->viewport() && e->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(o, e);
}

// Treats the column widths as shares of the viewport, so widths the user has dragged last only
// until the next call.
void DataGrid::fitColumns() {
    const auto& cols = model_->columns();
    if (cols.isEmpty())
        return;
    // Each share counts as at least 1, which keeps the total above zero for the division below.
    int total = 0;
    for (const Column& c : cols)
        total += std::max(1, c.width);
    const int available = view_->viewport()->width();
    if (available <= 0)
        return;
    int used = 0;
    for (int i = 0; i < cols.size(); ++i) {
        // The last column takes what integer division leaves over: three equal columns in 100
        // pixels get 33, 33 and 34. The minimum of 16 applies afterwards, so in a narrow window
        // the columns can exceed the viewport and the table scrolls.
        int w = (i == cols.size() - 1) ? available - used : available * std::max(1, cols[i].width) / total;
        w = std::max(w, 16);
        view_->horizontalHeader()->resizeSection(i, w);
        used += w;
    }
    footer_->update();
}

void DataGrid::openFind() {
    FindDialog dialog(this);
    dialog.exec();
}

} // namespace ui
