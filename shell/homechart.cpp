#include "homechart.h"

#include "ui/emptynotice.h"
#include "ui/skin.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QToolTip>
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

// `room` is the share of the plot's height kept free above the highest value for its label.
QValueAxis* valueAxis(double top, double room = 0.13) {
    auto* axis = new QValueAxis;
    axis->setRange(0, top > 0 ? top / (1.0 - std::clamp(room, 0.13, 0.8)) : 1);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setLabelsFont(ui::skin::font(10));
    axis->setGridLineColor(QColor(0xE6, 0xEE, 0xEB));
    return axis;
}

int textWidth(const QString& text) { return QFontMetrics(ui::skin::font(10)).horizontalAdvance(text); }

int widest(const QStringList& texts) {
    int w = 0;
    for (const QString& t : texts)
        w = std::max(w, textWidth(t));
    return w;
}

// Category names that do not fit side by side are turned, so that none is cut to "…".
QBarCategoryAxis* categoryAxis(const QStringList& labels, int plotWidth) {
    auto* axis = new QBarCategoryAxis;
    axis->append(labels);
    axis->setLabelsFont(ui::skin::font(10));
    axis->setGridLineVisible(false);
    const int slot = plotWidth / std::max<qsizetype>(1, labels.size());
    if (widest(labels) + 6 > slot)
        axis->setLabelsAngle(-90);
    return axis;
}

// Bar values that do not fit over their bars side by side stand upright; returns the share of
// the plot's height their labels need above the highest bar.
double placeBarLabels(QAbstractBarSeries* series, const QStringList& values, int slot, int plotHeight) {
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    const int w = widest(values);
    if (w + 4 <= slot)
        return double(QFontMetrics(ui::skin::font(10)).height() + 6) / std::max(1, plotHeight);
    series->setLabelsAngle(-90);
    return double(w + 10) / std::max(1, plotHeight);
}

// Bars are framed in their own colour; their values are written in labelColour.
void styleBars(QBarSet* set, const QColor& labelColour) {
    set->setBorderColor(set->color());
    set->setLabelColor(labelColour);
    set->setLabelFont(ui::skin::font(10));
}
} // namespace

HomeChart::HomeChart(QWidget* parent) : QChartView(parent), empty_(new ui::EmptyNotice(this)), note_(new QLabel(this)) {
    setObjectName(QStringLiteral("DBChart1"));
    setAccessibleName(QStringLiteral("图表"));
    setFocusPolicy(Qt::NoFocus); // nothing to do in it by keyboard; its figures are in the lists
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
    note_->setObjectName(QStringLiteral("chartNote"));
    note_->setWordWrap(true);
    note_->setFont(ui::skin::font(10));
    note_->setStyleSheet(QStringLiteral("color: #5E6B67; background: transparent;"));
    note_->hide();
}

bool HomeChart::showsEmptyNotice() const {
    return !empty_->isHidden();
}

QString HomeChart::note() const {
    return note_->isHidden() ? QString() : note_->text();
}

void HomeChart::setEmpty(bool empty) {
    empty_->setVisible(empty);
}

void HomeChart::setNote(const QString& text) {
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
    const int h = text.isEmpty() ? 0 : note_->heightForWidth(width() - 12);
    note_->setGeometry(6, height() - h - 2, width() - 12, h);
    chart()->setMargins(QMargins(4, 4, 4, 4 + h));
}

void HomeChart::resizeEvent(QResizeEvent* e) {
    QChartView::resizeEvent(e);
    setNote(note_->text());
}

// The plot without the value axis and the margins, before the chart has laid itself out.
int HomeChart::plotWidth() const {
    return std::max(50, width() - 70);
}
int HomeChart::plotHeight() const {
    return std::max(50, height() - 60);
}

void HomeChart::clear() {
    auto* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    c->legend()->hide();
    setNote(QString());
    setEmpty(false);
}

void HomeChart::showPie(const QList<home::ChartPoint>& points) {
    clear();
    auto* series = new QPieSeries;
    series->setObjectName(QStringLiteral("Series1"));
    series->setPieSize(0.6);
    QStringList left;
    for (const auto& pt : points) {
        // a pie can only show what is there: accounts at zero or below get no slice, but a name
        if (pt.value <= Money()) {
            left << QStringLiteral("%1 %2").arg(pt.label, pt.value.toPlain());
            continue;
        }
        QPieSlice* slice = series->append(QStringLiteral("%1 %2").arg(pt.label, pt.value.toPlain()), plot(pt.value));
        slice->setColor(colourOf(series->count() - 1));
        slice->setBorderColor(Qt::white);
        slice->setLabelVisible(true);
        slice->setLabelFont(ui::skin::font(10));
        slice->setLabelColor(QColor(0x26, 0x33, 0x2F));
    }
    chart()->addSeries(series);
    setEmpty(series->count() == 0);
    if (!left.isEmpty())
        setNote(QStringLiteral("未画出（余额为零或负数）：") + left.join(QStringLiteral("，")));
}

void HomeChart::showBars(const QList<home::ChartPoint>& points) {
    clear();
    // one set per bar, each value on its own category, stacked: every bar gets its own colour
    auto* series = new QStackedBarSeries;
    series->setObjectName(QStringLiteral("Series1"));
    QStringList labels, values;
    double top = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        labels << points[i].label;
        values << points[i].value.toPlain();
        top = std::max(top, plot(points[i].value));
    }
    setEmpty(top <= 0);
    for (qsizetype i = 0; i < points.size(); ++i) {
        auto* set = new QBarSet(points[i].label);
        for (qsizetype j = 0; j < points.size(); ++j)
            *set << (i == j ? plot(points[i].value) : 0.0);
        set->setColor(colourOf(i));
        styleBars(set, QColor(0xC0, 0x39, 0x2B));
        series->append(set);
    }
    series->setBarWidth(0.6);
    series->setLabelsFormat(QStringLiteral("@value"));
    addBarSeries(series, labels, values, plotWidth() / std::max<qsizetype>(1, points.size()), 0, top);
}

// Adds the bar series with its category and value axes. `slot` is the width one value label has
// beside its neighbours; `reserved` is height taken from the plot by other things (a legend).
void HomeChart::addBarSeries(QAbstractBarSeries* series, const QStringList& labels, const QStringList& values, int slot,
                             int reserved, double top) {
    auto* x = categoryAxis(labels, plotWidth());
    const int axisText = x->labelsAngle() != 0 ? widest(labels) : 0; // turned names take height
    const double room = placeBarLabels(series, values, slot, plotHeight() - axisText - reserved);
    series->setLabelsPrecision(15); // every cent of the value, not six digits
    chart()->addSeries(series);
    auto* y = valueAxis(top, room);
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
    QStringList labels, values;
    double top = 0;
    for (const auto& m : members) {
        labels << m.name;
        values << m.income.value_or(Money()).toPlain() << m.expense.value_or(Money()).toPlain();
        const double in = plot(m.income.value_or(Money()));
        const double out = plot(m.expense.value_or(Money()));
        *income << in;
        *expense << out;
        top = std::max({top, in, out});
    }
    income->setColor(QColor(0x3C, 0x9D, 0x5D));
    expense->setColor(QColor(0xD9, 0x53, 0x4F));
    for (QBarSet* set : {income, expense}) {
        styleBars(set, QColor(0x26, 0x33, 0x2F));
        series->append(set);
    }
    setEmpty(top <= 0);
    // two bars share a member's slot (the series' bars fill 0.5 of it); 30: the legend
    addBarSeries(series, labels, values, plotWidth() / std::max<qsizetype>(1, members.size()) / 4, 30, top);
    // two colours need their names
    chart()->legend()->setFont(ui::skin::font(11));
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
    x->setLabelsFont(ui::skin::font(10));
    x->setGridLineVisible(false);
    double top = 0;
    // as many dates as fit side by side; each date's category spans the steps up to it
    const qsizetype n = points.size();
    const int dateWidth = textWidth(QStringLiteral("00-00")) + 14;
    const qsizetype fit = std::max<qsizetype>(1, plotWidth() / dateWidth);
    const qsizetype step = std::max<qsizetype>(1, (n + fit - 1) / fit);
    for (qsizetype i = 0; i < n; ++i) {
        series->append(double(i), plot(points[i].value));
        top = std::max(top, plot(points[i].value));
        if (i % step == 0)
            x->append(points[i].label.mid(5), double(i)); // MM-dd
    }
    setEmpty(n == 0);
    // every value on hover
    connect(series, &QLineSeries::hovered, this, [this, points](const QPointF& p, bool state) {
        const qsizetype i = qRound(p.x());
        if (state && i >= 0 && i < points.size())
            QToolTip::showText(QCursor::pos(), QStringLiteral("%1：%2").arg(points[i].label, points[i].value.toPlain()),
                               this);
        else
            QToolTip::hideText();
    });
    x->setRange(-0.5, std::max<double>(0.5, points.size() - 0.5));
    chart()->addSeries(series);
    auto* y = valueAxis(top);
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // The value over every point while they fit side by side, else over the highest only (the
    // others on hover). A line series writes its values with six digits only; one invisible point
    // per value carries the exact text instead.
    QStringList values;
    qsizetype highest = 0;
    for (qsizetype i = 0; i < n; ++i) {
        values << points[i].value.toPlain();
        if (points[i].value > points[highest].value)
            highest = i;
    }
    const bool all = n > 0 && widest(values) + 6 <= plotWidth() / n;
    for (qsizetype i = 0; i < n; ++i) {
        if (!all && i != highest)
            continue;
        auto* mark = new QScatterSeries;
        mark->append(double(i), plot(points[i].value));
        mark->setMarkerSize(18); // keeps the text clear of the visible point
        mark->setColor(Qt::transparent);
        mark->setBorderColor(Qt::transparent);
        mark->setPointLabelsFormat(points[i].value.toPlain());
        mark->setPointLabelsVisible(true);
        mark->setPointLabelsClipping(false);
        mark->setPointLabelsFont(ui::skin::font(10));
        mark->setPointLabelsColor(QColor(0xC0, 0x39, 0x2B));
        chart()->addSeries(mark);
        mark->attachAxis(x);
        mark->attachAxis(y);
    }
}

} // namespace shell
