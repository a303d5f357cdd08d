#pragma once

#include "entrystore.h"

#include <QFrame>

class QChartView;
class QLabel;

namespace bookkeeping {

// The chart panel sPanel1 of the list pages: a left-aligned title over the bar chart DBChart1, one
// red bar per day that has entries, in date order, each marked with its total.
class DayChart : public QFrame {
    Q_OBJECT
public:
    DayChart(const QString& title, QWidget* parent);

    void setTotals(const QList<DayTotal>& totals);
    const QList<DayTotal>& totals() const { return totals_; }

private:
    QLabel* title_;
    QChartView* view_;
    QList<DayTotal> totals_;
};

} // namespace bookkeeping
