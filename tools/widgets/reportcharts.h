#pragma once

#include "calc/report.h"

class QChart;
class QChartView;
class QWidget;

namespace tools {

// Income and expense of each month (or day) of the period, side by side.
QChartView* trendChart(const Report& r, QWidget* parent);
// The top-level categories' share of the period's income or expense.
QChartView* shareChart(const Report& r, bool income, QWidget* parent);

// The same charts without a view, for drawing on paper; the caller owns them.
QChart* newTrendChart(const Report& r);
QChart* newShareChart(const Report& r, bool income);

} // namespace tools
