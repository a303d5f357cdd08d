#pragma once

#include "accountstore.h"

#include <QFrame>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QValueAxis;

namespace ui {
class EmptyNotice;
}

namespace accounts {

// The panel under the account grid (sPanel1): a title aligned left and the bar chart DBChart1 of
// one account's last six months, with the bars "收入" (red, values shown), "支出" (green, values
// shown) and "收支差额" (yellow, values hidden) per month.
class AccountChart : public QFrame {
    Q_OBJECT
public:
    explicit AccountChart(QWidget* parent);

    // Shows the months of the named account; an empty name and list give the empty chart.
    void showAccount(const QString& accountName, const QList<MonthFigures>& months);

    QString title() const;
    QStringList months() const;
    QChartView* view() const { return view_; }
    bool showsEmptyNotice() const;
    QBarSet* incomeBars() const { return income_; }
    QBarSet* expenseBars() const { return expense_; }
    QBarSet* differenceBars() const { return difference_; }
    // Whether the bar of a set in a month stands for a sum (false: the month has no such sum).
    bool hasBar(const QBarSet* set, int month) const;

    static QString titleFor(const QString& accountName);

private:
    QLabel* title_;
    QChartView* view_;
    QChart* chart_;
    QBarSeries* series_;
    QBarSet* income_;
    QBarSet* expense_;
    QBarSet* difference_;
    QBarCategoryAxis* axisX_;
    QValueAxis* axisY_;
    QList<MonthFigures> shown_;
    ui::EmptyNotice* empty_;
};

} // namespace accounts
