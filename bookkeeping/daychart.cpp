#include "daychart.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QVBoxLayout>
#include <QValueAxis>

namespace bookkeeping {

DayChart::DayChart(const QString& title, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("sPanel1"));
    setStyleSheet(
        QStringLiteral("QFrame#sPanel1 { background: #FFFFFF; border: 1px solid #C9DDD7; border-radius: 4px; }"));
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("chartTitle"));
    title_->setStyleSheet(QStringLiteral("font-weight: bold; color: #1F5A4D; padding: 4px 8px 0 8px;"));
    view_ = new QChartView(this);
    view_->setObjectName(QStringLiteral("DBChart1"));
    view_->setAccessibleName(title);
    view_->setFocusPolicy(Qt::NoFocus); // nothing to do in it by keyboard; its figures are in the list
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(view_, 1);
    setTotals({});
}

void DayChart::setTotals(const QList<DayTotal>& totals) {
    totals_ = totals;
    auto* set = new QBarSet(QStringLiteral("Series1"));
    set->setColor(QColor(0xE0, 0x3C, 0x31));
    set->setBorderColor(QColor(0xB0, 0x28, 0x20));
    set->setLabelColor(QColor(0x26, 0x33, 0x2F));
    QStringList days;
    double top = 0;
    for (const DayTotal& t : totals) {
        // Only the bar's height is a double; the money itself stays exact everywhere else.
        const double value = double(t.total.roundedCents()) / 100.0;
        *set << value;
        top = std::max(top, value);
        days << t.day.toString(QStringLiteral("MM-dd"));
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(15);
    // A bar stays about as narrow as in a full month even when only a few days have entries.
    series->setBarWidth(std::min(0.6, 0.04 * double(std::max<qsizetype>(1, totals.size()))));

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(days);
    x->setLabelsAngle(days.size() > 16 ? -90 : 0);
    auto* y = new QValueAxis;
    // Labels on round steps, with as many decimals as the steps need; an empty chart shows 0 to 100.
    y->setTickCount(5);
    y->setRange(0, top > 0 ? top * 1.15 : 100);
    y->applyNiceNumbers();
    y->setLabelFormat(QString::fromLatin1(y->max() >= 10 ? "%.0f" : y->max() >= 1 ? "%.1f" : "%.2f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);

    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
}

} // namespace bookkeeping
