/*
 * Lays out the home page and fills it with month figures, totals, one chart and a reminder line.
 * The constructor builds the widgets and starts a one-shot timer, whose timeout runs fill(): it
 * recalculates the account balances, reads the saved chart kind and period, draws, and emits
 * filled(). Figures are addressed by the object names given in buildFigures(). A chart kind is a
 * number from 0 to 6 that serves as title index, button number and radio id alike, and lastKind_
 * remembers the one last drawn.
 */
#include "homepage.h"

#include "figurepanel.h"
#include "homechart.h"
#include "homedata.h"
#include "windowpictures.h"
#include "picturebutton.h"

#include "store/amountlimit.h"
#include "store/appsettings.h"
#include "store/day.h"
#include "store/recalc.h"
#include "store/settings.h"
#include "ui/guard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace shell {

using store::Money;

namespace {
// The page shows its figures this long after it is asked for, not at once.
constexpr int FillWaitMs = 800;
} // namespace

// The index is the chart kind, so the order must match the switch in DrawChart(). The radio
// buttons, the heading and the chart's accessible name all take their text from here.
const QStringList& TF_zhuye::chartTitles() {
    static const QStringList titles = {QStringLiteral("账户资金分布"), QStringLiteral("本年月收入表"),
                                       QStringLiteral("本年月支出表"), QStringLiteral("本年收入排行"),
                                       QStringLiteral("本年支出排行"), QStringLiteral("本年人员收支"),
                                       QStringLiteral("本年消费曲线")};
    return titles;
}

TF_zhuye::TF_zhuye(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_zhuye"));
    setAccessibleName(QStringLiteral("我的主页"));
    back_ = new QFrame(this);
    back_->setObjectName(QStringLiteral("sPanel1"));
    back_->setProperty("role", QStringLiteral("homeBack"));

    // The two popups built last are children of the page, not of back_, so they can lie over
    // everything inside back_. The click handlers use members that later build steps create, which
    // works because they run only on a click.
    buildFigures();
    buildChartPanel();
    buildChartButtons();
    buildChartSettings();
    buildPeriodChooser();

    fillTimer_ = new QTimer(this);
    fillTimer_->setObjectName(QStringLiteral("Timer1"));
    fillTimer_->setSingleShot(true);
    fillTimer_->setInterval(FillWaitMs);
    fillTimer_->setTimerType(Qt::PreciseTimer); // 800 ms, not anywhere from 760 to 840
    connect(fillTimer_, &QTimer::timeout, this, [this] { ui::guard(this, [&] { fill(); }); });
    fillTimer_->start();
}

// Takes time already spent waiting off the delay: 300 leaves 500 ms, 1000 leaves 0, and a negative
// number leaves the full 800. Clamping is done in 64 bits, before the value is narrowed to int.
// Once the timer has fired or fill() has stopped it, the call does nothing, so the page is not
// filled again.
void TF_zhuye::waitedAlready(qint64 ms) {
    if (fillTimer_->isActive())
        fillTimer_->start(int(std::clamp<qint64>(FillWaitMs - ms, 0, FillWaitMs)));
}

namespace {
// The button shows only an icon, so the caption goes into the tooltip and the accessible name. It
// has a size but no position; the layout methods move it.
QToolButton* smallButton(const QString& name, const QString& caption, const QIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setToolTip(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->resize(20, 20);
    return b;
}
} // namespace

void TF_zhuye::buildChartPanel() {
    chartCard_ = new QFrame(back_);
    chartCard_->setObjectName(QStringLiteral("sPanel2"));
    chartCard_->setProperty("role", QStringLiteral("card"));
    chartTitle_ = new QLabel(QStringLiteral("图表载入中..."), chartCard_);
    chartTitle_->setObjectName(QStringLiteral("chartTitle"));
    chartTitle_->setProperty("role", QStringLiteral("chartTitle"));
    chart_ = new HomeChart(chartCard_);
    chartSettingsButton_ =
        smallButton(QStringLiteral("sSpeedButton1"), QStringLiteral("图表设置"), pictures::chartSettings(), chartCard_);
    widenButton_ = smallButton(QStringLiteral("sSpeedButton3"), QStringLiteral("放大图表"), pictures::chartWidth(false),
                               chartCard_);
    // This property is the only record of whether the chart is wide: 0 means normal, 1 means
    // widened. toggleWide() reads it back.
    widenButton_->setProperty("imageIndex", 0);
    connect(chartSettingsButton_, &QToolButton::clicked, this, [this] {
        // A kind without a radio button makes button() return null, and the selection is then left
        // as it is.
        ui::guard(this, [&] {
            // the panel shows the kind last drawn, not an earlier choice that was not saved
            if (QAbstractButton* b = radio_->button(lastKind_))
                b->setChecked(true);
            chartSettings_->show();
            chartSettings_->raise();
        });
    });
    connect(widenButton_, &QToolButton::clicked, this, [this] { ui::guard(this, [&] { toggleWide(); }); });
}

void TF_zhuye::buildFigures() {
    // The short names become the keys for setFigure(). fill() and ShowTotals() repeat them as
    // literals, so a name changed here must be changed there too.
    thisMonth_ = new FigurePanel(
        QStringLiteral("sPanel3"), QStringLiteral("本月收支"),
        {{"l_b_s", "本月收入：", 0, 0}, {"l_b_z", "本月支出：", 0, 1}, {"l_b_c", "本月结余：", 0, 2}}, back_);
    lastMonth_ = new FigurePanel(
        QStringLiteral("sPanel5"), QStringLiteral("上月收支"),
        {{"l_s_s", "上月收入：", 0, 0}, {"l_s_z", "上月支出：", 0, 1}, {"l_s_c", "上月结余：", 0, 2}}, back_);
    totals_ = new FigurePanel(QStringLiteral("sPanel4"), QStringLiteral("收支总计"),
                              {{"l_s", "收入总额：", 0, 0},
                               {"l_z", "支出总额：", 0, 1},
                               {"l_jr", "借入总额：", 1, 0},
                               {"l_jc", "借出总额：", 1, 1},
                               {"l_sum", "账户总余额：", 0, 2}},
                              back_);
    // A child of back_ rather than of totals_, which is why relayout() adds the position of
    // totals_ to its coordinates. It stays hidden until setReminders() has something to show.
    reminderLine_ = new QLabel(back_);
    reminderLine_->setObjectName(QStringLiteral("reminderLine"));
    reminderLine_->setProperty("role", QStringLiteral("reminder"));
    reminderLine_->setFocusPolicy(Qt::TabFocus); // reachable by keyboard, read by screen readers
    reminderLine_->hide();
    periodLabel_ = new QLabel(QStringLiteral("全部"), totals_);
    periodLabel_->setObjectName(QStringLiteral("sLabel12"));
    periodLabel_->setProperty("role", QStringLiteral("period"));
    periodLabel_->setAlignment(Qt::AlignCenter);
    periodLabel_->setGeometry(96, 8, 48, 19);
    periodButton_ =
        smallButton(QStringLiteral("sSpeedButton2"), QStringLiteral("选择统计时段"), pictures::period(), totals_);
    connect(periodButton_, &QToolButton::clicked, this, [this] {
        ui::guard(this, [&] {
            periodChooser_->show();
            periodChooser_->raise();
        });
    });
}

void TF_zhuye::buildChartButtons() {
    chartButtons_ = new QGroupBox(QStringLiteral("图表分析管理"), back_);
    chartButtons_->setObjectName(QStringLiteral("sGroupBox4"));
    static const char* captions[] = {"账户资金分布表", "本年月收入表", "本年月支出表", "本年收入排行",
                                     "本年支出排行",   "本年人员收支", "本年消费曲线"};
    for (int kind = 0; kind < 7; ++kind) {
        auto* b = new QPushButton(QString::fromUtf8(captions[kind]), chartButtons_);
        // relayout() finds the buttons again by this name.
        b->setObjectName(QStringLiteral("chartButton%1").arg(kind));
        b->setProperty("tag", kind);
        b->setCursor(Qt::PointingHandCursor);
        // relayout() counts on this size when it centres the row.
        b->resize(105, 33);
        connect(b, &QPushButton::clicked, this, [this, kind] { ui::guard(this, [&] { DrawChart(kind); }); });
    }
}

void TF_zhuye::buildChartSettings() {
    chartSettings_ = new QFrame(this);
    chartSettings_->setObjectName(QStringLiteral("sPanel6"));
    chartSettings_->setProperty("role", QStringLiteral("popup"));
    chartSettings_->setGeometry(248, 116, 433, 209);
    auto* box = new QGroupBox(QStringLiteral("图表分析管理默认显示设置"), chartSettings_);
    box->setObjectName(QStringLiteral("sRadioGroup1"));
    box->setGeometry(10, 8, 413, 148);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 22, 10, 8);
    // The group's ids are the chart kinds, so checkedId() can be saved as it is and button(kind)
    // finds the matching choice.
    radio_ = new QButtonGroup(this);
    for (int kind = 0; kind < 7; ++kind) {
        auto* r = new QRadioButton(chartTitles()[kind], box);
        r->setObjectName(QStringLiteral("chartKind%1").arg(kind));
        radio_->addButton(r, kind);
        // Three to a row: kind 5 goes to row 1, column 2, and kind 6 starts row 2.
        grid->addWidget(r, kind / 3, kind % 3);
    }
    auto* cancel = new QPushButton(QStringLiteral("取消"), chartSettings_);
    cancel->setObjectName(QStringLiteral("sButton2"));
    cancel->setGeometry(238, 166, 80, 30);
    auto* save = new QPushButton(QStringLiteral("保存"), chartSettings_);
    save->setObjectName(QStringLiteral("sButton1"));
    save->setProperty("primary", true);
    save->setGeometry(330, 166, 80, 30);
    // Cancelling needs no undo, because the settings button selects the drawn kind again each time
    // it opens the panel.
    connect(cancel, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { chartSettings_->hide(); }); });
    connect(save, &QPushButton::clicked, this, [this] {
        ui::guard(this, [&] {
            // checkedId() is -1 when nothing is selected, which is saved as kind 0. Saving only
            // stores the kind for the next fill(); the chart on show is not redrawn.
            ctx().settings.writeInt(QLatin1String(store::mainset::HomeChart), std::max(0, radio_->checkedId()));
            chartSettings_->hide();
        });
    });
    chartSettings_->hide();
}

void TF_zhuye::buildPeriodChooser() {
    periodChooser_ = new QFrame(this);
    periodChooser_->setObjectName(QStringLiteral("sPanel7"));
    periodChooser_->setProperty("role", QStringLiteral("popup"));
    periodChooser_->setGeometry(847, 147, 41, 57);
    const char* names[] = {"sLabel13", "sLabel14"};
    const char* captions[] = {"全部", "本年"};
    for (int period = 0; period < 2; ++period) {
        auto* l =
            new PictureButton(QString::fromLatin1(names[period]), QString::fromUtf8(captions[period]), periodChooser_);
        // The visible text is rich text, underlined like a link; the constructor gets the plain
        // caption.
        l->setText(QStringLiteral("<u>%1</u>").arg(QString::fromUtf8(captions[period])));
        l->setAlignment(Qt::AlignCenter);
        // The two choices stand at y 4 and 30, each 22 high, so the second ends at 52 inside the
        // panel's 57.
        l->setGeometry(2, 4 + period * 26, 37, 22);
        connect(l, &PictureButton::clicked, this, [this, period] { ui::guard(this, [&] { choosePeriod(period); }); });
    }
    periodChooser_->hide();
}

// Places everything anew from the size of the page. The button sizes and the chart card's 400 by
// 400 are fixed; the figure panels and the button box take up the rest.
void TF_zhuye::relayout() {
    const QRect r = rect();
    back_->setGeometry(r);
    const int w = r.width();
    const int h = r.height();
    chartCard_->setGeometry(5, 5, 400, 400);
    // The card has just gone back to its normal size, so the button must offer widening again;
    // otherwise the next click would work the wrong way round.
    setWideButton(false);
    thisMonth_->setGeometry(410, 5, (w - 420) / 2, 198);
    // The extra pixel makes up for the halves rounded down at odd widths: with w = 1001 the panels
    // start at 410 and 705 and are 290 and 291 wide, ending at 996, exactly where totals_ ends.
    lastMonth_->setGeometry(410 + (w - 410) / 2, 5, (w - 420) / 2 + 1, 198);
    totals_->setGeometry(410, 208, w - 415, 198);
    periodButton_->move(totals_->width() - 24, 8);
    // below the last line of figures (which ends 174 px down the panel), inside the panel
    reminderLine_->setGeometry(totals_->x() + 14, totals_->y() + 176, totals_->width() - 28, 20);
    chartButtons_->setGeometry(5, 405, w - 10, h - 410);
    // the seven chart buttons in one row, centred
    const int gap = 10;
    const int rowWidth = 7 * 105 + 6 * gap;
    // The row is 7 × 105 + 6 × 10 = 795 wide. In a box of 990 it starts at 97; in a narrow one it
    // starts no further left than 8.
    int x = std::max(8, (chartButtons_->width() - rowWidth) / 2);
    const int y = std::max(20, (chartButtons_->height() - 33) / 2 + 6);
    for (int kind = 0; kind < 7; ++kind, x += 105 + gap)
        chartButtons_->findChild<QPushButton*>(QStringLiteral("chartButton%1").arg(kind))->move(x, y);
    layoutChartPanel();
}

// Changes the recorded state together with the icon and the texts, which name what the next click
// will do, not the present state.
void TF_zhuye::setWideButton(bool wide) {
    widenButton_->setProperty("imageIndex", wide ? 1 : 0);
    widenButton_->setIcon(pictures::chartWidth(wide));
    widenButton_->setAccessibleName(wide ? QStringLiteral("还原图表") : QStringLiteral("放大图表"));
    widenButton_->setToolTip(widenButton_->accessibleName());
}

void TF_zhuye::toggleWide() {
    const bool toWide = widenButton_->property("imageIndex").toInt() == 0;
    setWideButton(toWide);
    if (toWide) {
        // The card starts at x 5, so this width leaves 5 px free on the right as well.
        chartCard_->setGeometry(chartCard_->x(), chartCard_->y(), back_->width() - 10, chartCard_->height());
        // The widened card covers the figure panels, its siblings in back_, and has to be on top
        // of them.
        chartCard_->raise();
    } else {
        chartCard_->setGeometry(chartCard_->x(), chartCard_->y(), 400, 400);
    }
    layoutChartPanel();
}

void TF_zhuye::layoutChartPanel() {
    const int pw = chartCard_->width();
    const int ph = chartCard_->height();
    // At a width of 400 the title ends at 350, and the two buttons begin at 354 and 376, so the
    // three never overlap.
    chartTitle_->setGeometry(10, 2, pw - 60, 22);
    chart_->setGeometry(1, 24, pw - 2, ph - 25);
    chartSettingsButton_->move(pw - 24, 1);
    widenButton_->move(pw - 46, 1);
    chartSettingsButton_->raise();
    widenButton_->raise();
    // The popups are raised last, so that an open one stays above the chart after a resize or a
    // toggle.
    chartSettings_->raise();
    periodChooser_->raise();
}

QString TF_zhuye::chartTitle() const {
    return chartTitle_->text();
}

// Looks the label up by object name at any depth below the page. A name that matches no label is
// passed over silently.
void TF_zhuye::setFigure(const char* name, const QString& text) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
        FigurePanel::showFigure(l, text);
}

void TF_zhuye::fill() {
    // If fill() is called before the timer fires, this keeps the timeout from filling the page a
    // second time.
    fillTimer_->stop();
    // The recalculation has to come before the reads below: the account pie, the all-time totals
    // and the total balance are taken from the account table.
    store::Database& db = this->db();
    // Amounts stored before the limit existed may no longer sum in 64 bits: each figure that does
    // not is shown as such, and the rest of the page still fills.
    store::unlessOverflow([&] { store::RecalcAccountBalances(db); });
    const auto& settings = ctx().settings;
    int period = settings.readInt(QLatin1String(store::mainset::HomePeriod), 0);
    int kind = settings.readInt(QLatin1String(store::mainset::HomeChart), 0);
    // values the program never writes itself fall back to the first choice
    if (kind < 0 || kind > 6)
        kind = 0;
    if (period < 0 || period > 1)
        period = 0;
    // An empty list clears the chart and brings up its empty notice, while the heading already set
    // by DrawChart() stays.
    if (!store::unlessOverflow([&] { DrawChart(kind); }))
        chart_->showBars({});
    // The four totals come from one statement, so they are marked as overflowing together. The
    // account balance has a query of its own further down and can still show its value.
    if (!store::unlessOverflow([&] { ShowTotals(period); })) {
        for (const char* name : {"l_s", "l_z", "l_jr", "l_jc"})
            setFigure(name, store::overflowText());
    }

    const QDate today = store::Clock::today();
    // addMonths() shortens the day where needed, so 31 March becomes the last day of February and
    // does not slip back into March. In January it gives December of the year before.
    const QDate lastMonth = today.addMonths(-1);
    // Writes income, expense and their difference for one month: 500 and 620 give -120. If either
    // sum or the subtraction overflows, all three labels get the overflow text, including those
    // already written, so a partial result is never left standing.
    const auto monthFigures = [&](const QDate& month, const char* in, const char* out, const char* diff) {
        const bool exact = store::unlessOverflow([&] {
            const Money s = home::monthSum(db, store::EntryKind::Income, month);
            const Money z = home::monthSum(db, store::EntryKind::Expense, month);
            setFigure(in, s.toPlain());
            setFigure(out, z.toPlain());
            setFigure(diff, (s - z).toPlain());
        });
        if (!exact) {
            for (const char* name : {in, out, diff})
                setFigure(name, store::overflowText());
        }
    };
    monthFigures(today, "l_b_s", "l_b_z", "l_b_c");
    monthFigures(lastMonth, "l_s_s", "l_s_z", "l_s_c");
    if (!store::unlessOverflow([&] { setFigure("l_sum", store::plainOrEmpty(home::totalBalance(db))); }))
        setFigure("l_sum", store::overflowText());
    // Sent after the last figure is set, also when some of them show the overflow text.
    emit filled();
}

// Shows the first reminder and, if there are more, the total count including the first: three
// reminders end in 共 3 条. An empty list hides the line. The tooltip repeats the text, since the
// line has a fixed height and may cut it.
void TF_zhuye::setReminders(const recurring::Reminders& reminders) {
    if (reminders.isEmpty()) {
        reminderLine_->hide();
        return;
    }
    const QString first = reminders.first().text;
    const QString text = reminders.size() == 1 ? QStringLiteral("提醒：%1").arg(first)
                                               : QStringLiteral("提醒：%1（共 %2 条）").arg(first).arg(reminders.size());
    reminderLine_->setText(text);
    reminderLine_->setToolTip(text);
    reminderLine_->setAccessibleName(text);
    reminderLine_->show();
    reminderLine_->raise();
}

// Updates the period label and four totals; a period other than 0 or 1 changes nothing. The query
// finishes before any figure is written. A sum without rows shows as blank, not as 0.
void TF_zhuye::ShowTotals(int period) {
    home::Totals t;
    if (period == 0) {
        periodLabel_->setText(QStringLiteral("全部"));
        t = home::totalsAllTime(db());
    } else if (period == 1) {
        periodLabel_->setText(QStringLiteral("本年"));
        t = home::totalsOfYear(db(), store::Clock::today().year());
    } else {
        return;
    }
    setFigure("l_s", store::plainOrEmpty(t.income));
    setFigure("l_z", store::plainOrEmpty(t.expense));
    setFigure("l_jr", store::plainOrEmpty(t.borrowed));
    setFigure("l_jc", store::plainOrEmpty(t.lent));
}

void TF_zhuye::DrawChart(int kind) {
    if (kind < 0 || kind > 6)
        return;
    // The kind, radio button and heading are set before the query runs, so they agree with each
    // other even if it fails. The radio buttons must exist by now.
    lastKind_ = kind;
    radio_->button(kind)->setChecked(true);
    chartTitle_->setText(chartTitles()[kind]);
    chart_->setAccessibleName(chartTitles()[kind]);
    store::Database& db = this->db();
    // The year is taken anew at each drawing, so a page left open over New Year moves on with the
    // next chart drawn.
    const int year = store::Clock::today().year();
    switch (kind) {
    case 0:
        chart_->showPie(home::accountBalances(db));
        break;
    case 1:
    case 2:
        chart_->showBars(home::monthlySums(db, kind == 1 ? store::EntryKind::Income : store::EntryKind::Expense, year));
        break;
    case 3:
    case 4:
        chart_->showBars(
            home::topCategories(db, kind == 3 ? store::EntryKind::Income : store::EntryKind::Expense, year));
        break;
    case 5:
        chart_->showMembers(home::memberSums(db));
        break;
    case 6:
        chart_->showLine(home::dailyExpense(db, year));
        break;
    }
}

void TF_zhuye::choosePeriod(int period) {
    periodLabel_->setText(period == 0 ? QStringLiteral("全部") : QStringLiteral("本年"));
    periodChooser_->hide();
    // Stores 0 or 1, the only values fill() accepts when it reads the setting back.
    ctx().settings.writeInt(QLatin1String(store::mainset::HomePeriod), period);
}

} // namespace shell
