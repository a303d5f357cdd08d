#pragma once

#include "homedata.h"

#include <QChartView>

class QAbstractBarSeries;
class QLabel;

namespace ui {
class EmptyNotice;
}

namespace shell {

// DBChart1 of the home page: a pie (kind 0), bars each in its own colour (kinds 1 to 4), bars of
// income and expense per member (kind 5), or a line of daily spending (kind 6). Drawn flat,
// without animation. An empty chart says "暂无数据"; what a chart leaves out is named under it;
// labels that would not fit are turned, thinned out or left to the tooltips.
class HomeChart : public QChartView {
    Q_OBJECT
public:
    explicit HomeChart(QWidget* parent);

    void showPie(const QList<home::ChartPoint>& points);
    void showBars(const QList<home::ChartPoint>& points);
    void showMembers(const QList<home::MemberSums>& members);
    void showLine(const QList<home::ChartPoint>& points);

    bool showsEmptyNotice() const;
    // The line under the chart naming what it leaves out (empty when nothing is left out).
    QString note() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void clear();
    void setNote(const QString& text);
    void setEmpty(bool empty);
    int plotWidth() const;
    int plotHeight() const;
    void addBarSeries(QAbstractBarSeries* series, const QStringList& labels, const QStringList& values, int slot,
                      int reserved, double top);

    ui::EmptyNotice* empty_;
    QLabel* note_;
};

} // namespace shell
