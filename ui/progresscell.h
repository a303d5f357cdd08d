#pragma once

#include "store/money.h"

#include <QStyledItemDelegate>
#include <optional>

namespace ui {

class DataGrid;
class QueryModel;

// Exact percentage of `part` in `whole`, rounded to a whole number half away from zero; no value
// when the whole is 0. Integer arithmetic throughout, so 50 of 200 is 25 and never 24.999.
std::optional<qint64> roundedPercent(store::Money part, store::Money whole);
// The percentage as the bar writes it: at least two digits, then "%" ("03%", "125%", "-05%").
QString percentText(qint64 percent);
// Width of the red part for a column `columnWidth` pixels wide: columnWidth × percent / 100,
// truncated to whole pixels.
qint64 redWidth(int columnWidth, qint64 percent);

// A grid cell painted as a progress bar of `partField` against `wholeField` of the same row: a
// green inner rectangle, a red part as wide as the column × percent / 100, and the percentage
// written near the right edge, everything clipped to the cell. Where a value is missing (NULL or
// not in the result) the cell stays empty; painting never raises an error.
class ProgressCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    // What a whole of 0 shows: a full green bar with "100%" (a budget of 0), or nothing.
    enum class ZeroWhole { FullGreen, Nothing };

    ProgressCell(const QueryModel* model, QString partField, QString wholeField, ZeroWhole zero, QObject* parent);

    // Puts a progress cell on `column` of `grid` and keeps it there when the grid runs a new list.
    static ProgressCell* install(DataGrid* grid, int column, const QString& partField, const QString& wholeField,
                                 ZeroWhole zero);

    // What the cell of a row shows in a column `columnWidth` pixels wide: the text and the red
    // part's width (column × percent / 100, before the 5 pixels of margin); no value where the
    // cell stays empty.
    struct Bar {
        QString text;
        qint64 redWidth = 0;
    };
    std::optional<Bar> bar(int row, int columnWidth) const;
    // What a screen reader reads for the cell of a row: the percentage drawn, then the two amounts
    // behind it under their column titles ("45%，月消费总额 450.00，预算消费金额 1000.00").
    QString accessibleText(int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static const QColor& green();
    static const QColor& red();

private:
    const QueryModel* model_;
    QString partField_;
    QString wholeField_;
    ZeroWhole zero_;
};

} // namespace ui
