#pragma once

#include "querymodel.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractItemDelegate;
class QTableView;

namespace ui {

class GridFooter;

// The data grid of every list: read-only, whole-row selection, columns fitted to the width in the
// proportions of their design widths (the user may still resize and move them), a title row and
// rows of fixed height, running row numbers in a RowNumber column, an optional footer row of fixed
// texts and sums, the find dialog on Ctrl+F, and a signal for a double click on a row.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent, const QString& objectName = QStringLiteral("DBGridEh1"));

    QueryModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    void setColumns(const QList<Column>& columns) { model_->setColumns(columns); }
    // Runs a new list; the first row becomes current (currentRowChanged follows).
    void setQuery(store::Statement&& statement);
    void clear();

    // A drawing delegate of one column that stays across new lists (the grid owns none of it).
    void setColumnDelegate(int column, QAbstractItemDelegate* delegate);

    void setTitleHeight(int px);
    void setRowHeight(int px);

    void setFooterVisible(bool visible);
    // The footer's own colour, the pale yellow of every grid; setFooterColor replaces it.
    static QColor footerYellow();
    void setFooterColor(const QColor& c);
    void setFooterText(int column, const QString& text);
    void setFooterSum(int column, store::Money total) { setFooterText(column, total.toTotal()); }
    // A total summed by the engine: one that no longer fits shows "超出范围", never a wrong figure.
    void setFooterSum(int column, const std::function<store::Money()>& total);
    // Shows "超出范围" in place of a total that does not fit.
    void setFooterOverflow(int column);
    // The footer text as drawn in its cell: elided with "…" when the cell is too narrow (the whole
    // text is then the cell's tooltip).
    QString footerShownText(int column) const;
    QString footerText(int column) const;
    void clearFooter();

    int rowCount() const { return model_->rowCount(); }
    int currentRow() const; // -1 when the list is empty
    void selectRow(int row);

signals:
    void currentRowChanged(int row);
    void rowDoubleClicked(int row); // also Enter on the list

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fitColumns();
    void openFind();
    void applyDelegates();

    QTableView* view_;
    QueryModel* model_;
    GridFooter* footer_;
    int lastRow_ = -1;
    QAbstractItemDelegate* rowNumbers_;
    QHash<int, QPointer<QAbstractItemDelegate>> columnDelegates_;
};

} // namespace ui
