#pragma once

#include "homedata.h"

#include <QChartView>

namespace shell {

// DBChart1 of the home page: a pie (kind 0), bars each in its own colour (kinds 1 to 4), bars of
// income and expense per member (kind 5), or a line of daily spending (kind 6). Drawn flat,
// without animation.
class HomeChart : public QChartView {
    Q_OBJECT
public:
    explicit HomeChart(QWidget* parent);

    void showPie(const QList<home::ChartPoint>& points);
    void showBars(const QList<home::ChartPoint>& points);
    void showMembers(const QList<home::MemberSums>& members);
    void showLine(const QList<home::ChartPoint>& points);

private:
    void clear();
};

} // namespace shell
