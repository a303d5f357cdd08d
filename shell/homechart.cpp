#include "homechart.h"

#include "artwork.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <iterator>

namespace shell {

using store::Money;

namespace {
// Bars and slices each in their own colour, in the program's calm palette.
const QColor palette[] = {QColor(0x2E, 0x7D, 0x6B), QColor(0xF2, 0xA5, 0x41), QColor(0xD9, 0x53, 0x4F),
                          QColor(0x4A, 0x90, 0xC2), QColor(0x8E, 0x6C, 0xB8), QColor(0x5B, 0xB5, 0x9A),
                          QColor(0xC9, 0xA2, 0x27), QColor(0xE0, 0x7A, 0x8F)};
QColor colourOf(qsizetype i) {
    return palette[i % std::size(palette)];
}

// Chart values are for drawing only; the texts shown come from Money.
double plot(Money m) {
    return double(m.units()) / Money::Scale;
}

QValueAxis* valueAxis(double top) {
    auto* axis = new QValueAxis;
    axis->setRange(0, top > 0 ? top * 1.15 : 1);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setLabelsFont(art::font(10));
    axis->setGridLineColor(QColor(0xE6, 0xEE, 0xEB));
    return axis;
}

QBarCategoryAxis* categoryAxis(const QStringList& labels) {
    auto* axis = new QBarCategoryAxis;
    axis->append(labels);
    axis->setLabelsFont(art::font(10));
    axis->setGridLineVisible(false);
    return axis;
}
} // namespace

HomeChart::HomeChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("DBChart1"));
    setAccessibleName(QStringLiteral("图表"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::white);
    auto* c = chart();
    c->setBackgroundBrush(Qt::white);
    c->legend()->hide();
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    c->setDropShadowEnabled(false);
    c->setMargins(QMargins(4, 4, 4, 4));
}

void HomeChart::clear() {
    auto* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    c->legend()->hide();
}

void HomeChart::showPie(const QList<home::ChartPoint>& points) {
    clear();
    auto* series = new QPieSeries;
    series->setObjectName(QStringLiteral("Series1"));
    series->setPieSize(0.6);
    for (const auto& pt : points) {
        // a pie can only show what is there: accounts at zero or below get no slice
        if (pt.value <= Money())
            continue;
        QPieSlice* slice = series->append(QStringLiteral("%1 %2").arg(pt.label, pt.value.toPlain()), plot(pt.value));
        slice->setColor(colourOf(series->count() - 1));
        slice->setBorderColor(Qt::white);
        slice->setLabelVisible(true);
        slice->setLabelFont(art::font(10));
        slice->setLabelColor(QColor(0x26, 0x33, 0x2F));
    }
    chart()->addSeries(series);
}

void HomeChart::showBars(const QList<home::ChartPoint>& points) {
    clear();
    // one set per bar, each value on its own category, stacked: every bar gets its own colour
    auto* series = new QStackedBarSeries;
    series->setObjectName(QStringLiteral("Series1"));
    QStringList labels;
    double top = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        labels << points[i].label;
        top = std::max(top, plot(points[i].value));
    }
    for (qsizetype i = 0; i < points.size(); ++i) {
        auto* set = new QBarSet(points[i].label);
        for (qsizetype j = 0; j < points.size(); ++j)
            *set << (i == j ? plot(points[i].value) : 0.0);
        set->setColor(colourOf(i));
        set->setBorderColor(colourOf(i));
        set->setLabelColor(QColor(0xC0, 0x39, 0x2B));
        set->setLabelFont(art::font(10));
        series->append(set);
    }
    series->setBarWidth(0.6);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(15); // every cent of the value, not six digits
    chart()->addSeries(series);
    auto* x = categoryAxis(labels);
    auto* y = valueAxis(top);
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

void HomeChart::showMembers(const QList<home::MemberSums>& members) {
    clear();
    auto* series = new QBarSeries;
    series->setObjectName(QStringLiteral("Series1"));
    auto* income = new QBarSet(QStringLiteral("收入"));
    auto* expense = new QBarSet(QStringLiteral("支出"));
    income->setObjectName(QStringLiteral("Series2"));
    QStringList labels;
    double top = 0;
    for (const auto& m : members) {
        labels << m.name;
        const double in = plot(m.income.value_or(Money()));
        const double out = plot(m.expense.value_or(Money()));
        *income << in;
        *expense << out;
        top = std::max({top, in, out});
    }
    income->setColor(QColor(0x3C, 0x9D, 0x5D));
    expense->setColor(QColor(0xD9, 0x53, 0x4F));
    for (QBarSet* set : {income, expense}) {
        set->setBorderColor(set->color());
        set->setLabelColor(QColor(0x26, 0x33, 0x2F));
        set->setLabelFont(art::font(10));
    }
    series->append(income);
    series->append(expense);
    series->setLabelsVisible(true);
    series->setLabelsPrecision(15);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart()->addSeries(series);
    auto* x = categoryAxis(labels);
    auto* y = valueAxis(top);
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // two colours need their names
    chart()->legend()->setFont(art::font(11));
    chart()->legend()->setAlignment(Qt::AlignTop);
    chart()->legend()->show();
}

void HomeChart::showLine(const QList<home::ChartPoint>& points) {
    clear();
    auto* series = new QLineSeries;
    series->setObjectName(QStringLiteral("Series3"));
    series->setColor(QColor(0xD9, 0x53, 0x4F));
    series->setPointsVisible(true);
    series->setMarkerSize(6);
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setLabelsFont(art::font(10));
    x->setGridLineVisible(false);
    double top = 0;
    const qsizetype step = std::max<qsizetype>(1, points.size() / 6);
    for (qsizetype i = 0; i < points.size(); ++i) {
        series->append(double(i), plot(points[i].value));
        top = std::max(top, plot(points[i].value));
        if (i % step == 0)
            x->append(points[i].label.mid(5), double(i)); // MM-dd
    }
    x->setRange(-0.5, std::max<double>(0.5, points.size() - 0.5));
    chart()->addSeries(series);
    auto* y = valueAxis(top);
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // The value over every point, while they stay readable. A line series writes its values
    // with six digits only; one invisible point per value carries the exact text instead.
    if (points.size() > 31)
        return;
    for (qsizetype i = 0; i < points.size(); ++i) {
        auto* mark = new QScatterSeries;
        mark->append(double(i), plot(points[i].value));
        mark->setMarkerSize(18); // keeps the text clear of the visible point
        mark->setColor(Qt::transparent);
        mark->setBorderColor(Qt::transparent);
        mark->setPointLabelsFormat(points[i].value.toPlain());
        mark->setPointLabelsVisible(true);
        mark->setPointLabelsClipping(false);
        mark->setPointLabelsFont(art::font(10));
        mark->setPointLabelsColor(QColor(0xC0, 0x39, 0x2B));
        chart()->addSeries(mark);
        mark->attachAxis(x);
        mark->attachAxis(y);
    }
}

} // namespace shell
