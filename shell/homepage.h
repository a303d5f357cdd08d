#pragma once

#include "recurring/reminders.h"
#include "ui/page.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QTimer;
class QToolButton;

namespace shell {

class FigurePanel;
class HomeChart;
class PictureButton;

// "我的主页": one chart of seven kinds, this month's and last month's income and expense, the
// totals of all time or of this year, and the balance of all accounts. Fills itself once, 800 ms
// after it is created, after bringing every account's balance up to date.
class TF_zhuye : public ui::Page {
    Q_OBJECT
public:
    TF_zhuye(ui::AppContext& ctx, QWidget* parent);

    static const QStringList& chartTitles();

    void fill();                 // the one-shot fill
    // The page was asked for `ms` milliseconds before it was built: its 800 ms wait is shortened by that.
    void waitedAlready(qint64 ms);
    void DrawChart(int kind);    // 0..6
    void ShowTotals(int period); // 0 "全部", 1 "本年"

    QString chartTitle() const;
    HomeChart* chart() const { return chart_; }

    // The short line under the figures: the first reminder and how many there are; hidden without any.
    void setReminders(const recurring::Reminders& reminders);

signals:
    void filled(); // the one-shot fill is done

protected:
    void relayout() override;

private:
    void buildChartPanel();
    void buildFigures();
    void buildChartButtons();
    void buildChartSettings();
    void buildPeriodChooser();
    void setFigure(const char* name, const QString& text);
    void choosePeriod(int period);
    void toggleWide();
    void setWideButton(bool wide);
    void layoutChartPanel();

    QFrame* back_ = nullptr;
    QFrame* chartCard_ = nullptr;
    HomeChart* chart_ = nullptr;
    QLabel* chartTitle_ = nullptr;
    QToolButton* chartSettingsButton_ = nullptr;
    QToolButton* widenButton_ = nullptr;
    FigurePanel* thisMonth_ = nullptr;
    FigurePanel* lastMonth_ = nullptr;
    FigurePanel* totals_ = nullptr;
    QLabel* periodLabel_ = nullptr;
    QToolButton* periodButton_ = nullptr;
    QGroupBox* chartButtons_ = nullptr;
    QFrame* chartSettings_ = nullptr;
    QButtonGroup* radio_ = nullptr;
    QFrame* periodChooser_ = nullptr;
    QTimer* fillTimer_ = nullptr;
    QLabel* reminderLine_ = nullptr;
    int lastKind_ = 0;
};

} // namespace shell
