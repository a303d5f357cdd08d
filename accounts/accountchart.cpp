/*
 * Draws one account's monthly income, expense and difference as grouped bars under a title. The
 * constructor builds sets, series, axes and view once and ends by showing the empty state; after
 * that showAccount replaces title, bars, categories and value range on each call. Bars are plain
 * doubles, so a missing sum and a sum of zero look alike in the chart. The months last shown are
 * kept for this reason, and hasBar answers from them which of the two a bar stands for.
 */
#include "accountchart.h"

#include "ui/emptynotice.h"
#include "ui/skin.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLinearGradient>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace accounts {

namespace {

// A missing sum becomes 0.0 instead of being left out, so that the three sets hold one value per
// month and stay aligned with the categories.
double chartValue(const std::optional<store::Money>& m) {
    // display only: the bars need a number, the sums themselves stay exact
    return m ? double(m->units()) / double(store::Money::Scale) : 0.0;
}

QBarSet* makeSet(const QString& name, const QColor& color, QObject* parent) {
    auto* set = new QBarSet(name, parent);
    set->setColor(color);
    set->setBorderColor(color.darker(115));
    set->setLabelColor(QColor(0x33, 0x33, 0x33));
    return set;
}

} // namespace

AccountChart::AccountChart(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("sPanel1"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("chartTitle"));
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f = title_->font();
    // A font is sized in pixels or in points, and pixelSize() is -1 in the second case, so the
    // size in use is the one enlarged: 12 px becomes 14 px, 10 pt becomes 11.5 pt.
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() + 2);
    else
        f.setPointSizeF(f.pointSizeF() * 1.15);
    f.setBold(true);
    title_->setFont(f);

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignRight); // beside the bars: the low panel keeps its height for them
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setBackgroundRoundness(0);
    // the picture behind the bars: a soft wash of the skin's colours
    QLinearGradient wash(0, 0, 0, 1);
    // In this mode 0 to 1 are fractions of the filled area, so the wash spans the whole height at
    // any panel size.
    wash.setCoordinateMode(QGradient::ObjectBoundingMode);
    wash.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    wash.setColorAt(1, QColor(ui::skin::Background));
    chart_->setBackgroundBrush(wash);
    chart_->setMargins(QMargins(6, 2, 6, 2));

    income_ = makeSet(QStringLiteral("收入"), QColor(0xE0, 0x3C, 0x31), this);
    expense_ = makeSet(QStringLiteral("支出"), QColor(0x2E, 0xA0, 0x43), this);
    difference_ = makeSet(QStringLiteral("收支差额"), QColor(0xF2, 0xC2, 0x1B), this);
    // Labels are switched on for the series as a whole; a transparent colour hides those of a
    // single set.
    difference_->setLabelColor(Qt::transparent); // the difference carries no value marks

    series_ = new QBarSeries;
    series_->append(income_);
    series_->append(expense_);
    series_->append(difference_);
    series_->setLabelsVisible(true);
    series_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series_->setLabelsFormat(QStringLiteral("@value"));
    // With the default of 6 significant digits 1234567.89 would be printed in exponent form.
    series_->setLabelsPrecision(15);
    chart_->addSeries(series_);

    axisX_ = new QBarCategoryAxis;
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat(QStringLiteral("%.0f"));
    // The chart must own the axes, and the series must be in the chart, before attachAxis can link
    // them.
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);

    // The view takes ownership of the chart, which in turn owns the series and the axes added
    // above.
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("DBChart1"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setAccessibleName(QStringLiteral("账户最近半年收支概况"));
    view_->setFocusPolicy(Qt::NoFocus); // nothing to do in it by keyboard; its figures are in the list

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(2);
    layout->addWidget(title_);
    layout->addWidget(view_, 1);
    empty_ = new ui::EmptyNotice(view_);

    showAccount(QString(), {});
}

QString AccountChart::titleFor(const QString& accountName) {
    return accountName + QStringLiteral("-账户最近半年收支概况");
}

// Fills the three value lists in step, one entry per month, and tracks the value range on the way.
// The bar width is 0.15 per month, capped at 0.5: one month gives 0.15, two give 0.3, four or more
// give 0.5.
void AccountChart::showAccount(const QString& accountName, const QList<MonthFigures>& months) {
    title_->setText(titleFor(accountName));
    shown_ = months;
    QStringList labels;
    QList<qreal> in, out, diff;
    // Both ends start at 0, so the range contains the base line: income 300, expense 500 and
    // difference -200 give -200 to 500.
    qreal low = 0, high = 0;
    for (const MonthFigures& m : months) {
        labels << m.month;
        in << chartValue(m.income);
        out << chartValue(m.expense);
        diff << chartValue(m.difference);
        for (qreal v : {in.last(), out.last(), diff.last()}) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // append adds to what a set holds, so the bars of the last account have to go first.
    income_->remove(0, income_->count());
    expense_->remove(0, expense_->count());
    difference_->remove(0, difference_->count());
    axisX_->clear();
    axisX_->append(labels);
    // An axis left without categories keeps drawing the last account's months: hide it instead.
    axisX_->setVisible(!labels.isEmpty());
    empty_->setVisible(months.isEmpty());
    income_->append(in);
    expense_->append(out);
    difference_->append(diff);
    // With only a month or two the groups stay as wide as in a full half-year.
    series_->setBarWidth(std::min(0.5, 0.15 * double(std::max<qsizetype>(1, months.size()))));
    // Equal ends mean that both are 0: no months, or only zero sums. An axis needs some height, so
    // 100 is used.
    if (high == low)
        high = low + 100;
    axisY_->setTickCount(5); // nice numbers change the count: start each account afresh
    // The extra 15 percent leaves room for the labels outside the bar ends: 500 becomes 575.
    axisY_->setRange(low, high * 1.15);
    axisY_->applyNiceNumbers();
}

QString AccountChart::title() const {
    return title_->text();
}

// Asks for the notice's own flag; isVisible() would also be false while the page around it is not
// shown.
bool AccountChart::showsEmptyNotice() const { return !empty_->isHidden(); }

QStringList AccountChart::months() const {
    return axisX_->categories();
}

// month is an index into the months last shown; one out of range, or a set of another chart, gives
// false.
bool AccountChart::hasBar(const QBarSet* set, int month) const {
    if (month < 0 || month >= shown_.size())
        return false;
    const MonthFigures& m = shown_[month];
    if (set == income_)
        return m.income.has_value();
    if (set == expense_)
        return m.expense.has_value();
    if (set == difference_)
        return m.difference.has_value();
    return false;
}

} // namespace accounts
