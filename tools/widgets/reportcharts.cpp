/*
 * Draws a report's income and expense as a bar chart and its categories as a pie. newTrendChart()
 * and newShareChart() return bare charts that belong to the caller, while trendChart() and
 * shareChart() put the same charts into a view that then owns them. Amounts become floating-point
 * numbers only on the way into a chart.
 */
#include "reportcharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace tools {

namespace {

// display only: a chart needs a number, the sums themselves stay exact
double chartValue(store::Money m) {
    return double(m.units()) / double(store::Money::Scale);
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    // Without animation a chart has its final shape at once, also when it is painted to paper
    // straight after being built.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    QFont f = chart->titleFont();
    f.setBold(true);
    chart->setTitleFont(f);
    chart->setTitleBrush(QColor(0x1F, 0x5A, 0x4D));
    return chart;
}

// The accessible name is copied from the title, so the chart must have its title before it gets
// here.
QChartView* viewOf(QChart* chart, const char* name, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(chart->title());
    return view;
}

} // namespace

// Month 0 stands for a whole year, whose points are labelled as months; otherwise they are days.
QChart* newTrendChart(const Report& r) {
    auto* chart = newChart(r.period.month == 0 ? QStringLiteral("%1每月收支").arg(r.period.name())
                                               : QStringLiteral("%1每日收支").arg(r.period.name()));
    auto* income = new QBarSet(QStringLiteral("收入"));
    income->setColor(QColor(0xE0, 0x3C, 0x31));
    auto* expense = new QBarSet(QStringLiteral("支出"));
    expense->setColor(QColor(0x2E, 0xA0, 0x43));
    // Labels and both bar sets grow in the same loop, so the same position in each belongs to the
    // same month or day.
    QStringList keys;
    double top = 0;
    for (const TrendPoint& p : r.trend) {
        keys << QString::number(p.key);
        *income << chartValue(p.income);
        *expense << chartValue(p.expense);
        top = std::max({top, chartValue(p.income), chartValue(p.expense)});
    }
    auto* series = new QBarSeries;
    series->append(income);
    series->append(expense);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(keys);
    x->setTitleText(r.period.month == 0 ? QStringLiteral("月") : QStringLiteral("日"));
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    // Leaves a tenth of headroom: a highest bar of 5000 gives 5500 before rounding to nice
    // numbers. With no amounts the range is 0 to 1, as 0 to 0 would have no height.
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached to an axis only after both have been added to the chart.
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignTop);
    return chart;
}

QChart* newShareChart(const Report& r, bool income) {
    auto* chart = newChart(income ? QStringLiteral("收入构成") : QStringLiteral("支出构成"));
    auto* series = new QPieSeries;
    const auto& lines = income ? r.incomeCategories : r.expenseCategories;
    const store::Money total = income ? r.income.current : r.expense.current;
    QStringList names;
    for (const CategoryLine& l : lines) {
        // Only top-level categories with a positive amount become slices, since a pie cannot show
        // a negative share. If the total is not positive, the pie stays empty.
        if (!l.topLevel || l.amount.current <= store::Money() || total <= store::Money())
            continue;
        series->append(l.name, chartValue(l.amount.current));
        names << l.name;
    }
    series->setPieSize(0.62);
    series->setLabelsVisible(true);
    // the percentages are known once every slice is in
    const auto slices = series->slices();
    // names was filled alongside the slices, so the index fits both. percentage() is a fraction of
    // the slices' sum: amounts of 300 and 100 are labelled 75.0% and 25.0%.
    for (int i = 0; i < slices.size(); ++i)
        slices[i]->setLabel(QStringLiteral("%1 %2%").arg(names[i]).arg(100.0 * slices[i]->percentage(), 0, 'f', 1));
    chart->addSeries(series);
    chart->legend()->hide();
    return chart;
}

QChartView* trendChart(const Report& r, QWidget* parent) {
    return viewOf(newTrendChart(r), "reportTrend", parent);
}

QChartView* shareChart(const Report& r, bool income, QWidget* parent) {
    return viewOf(newShareChart(r, income), income ? "reportIncomeShare" : "reportExpenseShare", parent);
}

} // namespace tools
