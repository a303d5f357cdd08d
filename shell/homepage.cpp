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

namespace shell {

using store::Money;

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
    sPanel1_ = new QFrame(this);
    sPanel1_->setObjectName(QStringLiteral("sPanel1"));
    sPanel1_->setProperty("role", QStringLiteral("homeBack"));

    buildFigures();
    buildChartPanel();
    buildChartButtons();
    buildChartSettings();
    buildPeriodChooser();

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setInterval(800);
    connect(timer1_, &QTimer::timeout, this, [this] { ui::guard(this, [&] { Timer1Timer(); }); });
    timer1_->start();
}

namespace {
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
    sPanel2_ = new QFrame(sPanel1_);
    sPanel2_->setObjectName(QStringLiteral("sPanel2"));
    sPanel2_->setProperty("role", QStringLiteral("card"));
    chartTitle_ = new QLabel(QStringLiteral("图表载入中..."), sPanel2_);
    chartTitle_->setObjectName(QStringLiteral("chartTitle"));
    chartTitle_->setProperty("role", QStringLiteral("chartTitle"));
    chart_ = new HomeChart(sPanel2_);
    sSpeedButton1_ =
        smallButton(QStringLiteral("sSpeedButton1"), QStringLiteral("图表设置"), pictures::chartSettings(), sPanel2_);
    sSpeedButton3_ =
        smallButton(QStringLiteral("sSpeedButton3"), QStringLiteral("放大图表"), pictures::chartWidth(false), sPanel2_);
    sSpeedButton3_->setProperty("imageIndex", 0);
    connect(sSpeedButton1_, &QToolButton::clicked, this, [this] {
        ui::guard(this, [&] {
            // the panel shows the kind last drawn, not an earlier choice that was not saved
            if (QAbstractButton* b = radio_->button(lastKind_))
                b->setChecked(true);
            sPanel6_->show();
            sPanel6_->raise();
        });
    });
    connect(sSpeedButton3_, &QToolButton::clicked, this, [this] { ui::guard(this, [&] { toggleWide(); }); });
}

void TF_zhuye::buildFigures() {
    sPanel3_ = new FigurePanel(
        QStringLiteral("sPanel3"), QStringLiteral("本月收支"),
        {{"l_b_s", "本月收入：", 0, 0}, {"l_b_z", "本月支出：", 0, 1}, {"l_b_c", "本月结余：", 0, 2}}, sPanel1_);
    sPanel5_ = new FigurePanel(
        QStringLiteral("sPanel5"), QStringLiteral("上月收支"),
        {{"l_s_s", "上月收入：", 0, 0}, {"l_s_z", "上月支出：", 0, 1}, {"l_s_c", "上月结余：", 0, 2}}, sPanel1_);
    sPanel4_ = new FigurePanel(QStringLiteral("sPanel4"), QStringLiteral("收支总计"),
                               {{"l_s", "收入总额：", 0, 0},
                                {"l_z", "支出总额：", 0, 1},
                                {"l_jr", "借入总额：", 1, 0},
                                {"l_jc", "借出总额：", 1, 1},
                                {"l_sum", "账户总余额：", 0, 2}},
                               sPanel1_);
    sLabel12_ = new QLabel(QStringLiteral("全部"), sPanel4_);
    sLabel12_->setObjectName(QStringLiteral("sLabel12"));
    sLabel12_->setProperty("role", QStringLiteral("period"));
    sLabel12_->setAlignment(Qt::AlignCenter);
    sLabel12_->setGeometry(96, 8, 48, 19);
    sSpeedButton2_ =
        smallButton(QStringLiteral("sSpeedButton2"), QStringLiteral("选择统计时段"), pictures::period(), sPanel4_);
    connect(sSpeedButton2_, &QToolButton::clicked, this, [this] {
        ui::guard(this, [&] {
            sPanel7_->show();
            sPanel7_->raise();
        });
    });
}

void TF_zhuye::buildChartButtons() {
    sGroupBox4_ = new QGroupBox(QStringLiteral("图表分析管理"), sPanel1_);
    sGroupBox4_->setObjectName(QStringLiteral("sGroupBox4"));
    static const char* captions[] = {"账户资金分布表", "本年月收入表", "本年月支出表", "本年收入排行",
                                     "本年支出排行",   "本年人员收支", "本年消费曲线"};
    for (int kind = 0; kind < 7; ++kind) {
        auto* b = new QPushButton(QString::fromUtf8(captions[kind]), sGroupBox4_);
        b->setObjectName(QStringLiteral("chartButton%1").arg(kind));
        b->setProperty("tag", kind);
        b->setCursor(Qt::PointingHandCursor);
        b->resize(105, 33);
        connect(b, &QPushButton::clicked, this, [this, kind] { ui::guard(this, [&] { DrawChart(kind); }); });
    }
}

void TF_zhuye::buildChartSettings() {
    sPanel6_ = new QFrame(this);
    sPanel6_->setObjectName(QStringLiteral("sPanel6"));
    sPanel6_->setProperty("role", QStringLiteral("popup"));
    sPanel6_->setGeometry(248, 116, 433, 209);
    auto* box = new QGroupBox(QStringLiteral("图表分析管理默认显示设置"), sPanel6_);
    box->setObjectName(QStringLiteral("sRadioGroup1"));
    box->setGeometry(10, 8, 413, 148);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 22, 10, 8);
    radio_ = new QButtonGroup(this);
    for (int kind = 0; kind < 7; ++kind) {
        auto* r = new QRadioButton(chartTitles()[kind], box);
        r->setObjectName(QStringLiteral("chartKind%1").arg(kind));
        radio_->addButton(r, kind);
        grid->addWidget(r, kind / 3, kind % 3);
    }
    auto* cancel = new QPushButton(QStringLiteral("取消"), sPanel6_);
    cancel->setObjectName(QStringLiteral("sButton2"));
    cancel->setGeometry(238, 166, 80, 30);
    auto* save = new QPushButton(QStringLiteral("保存"), sPanel6_);
    save->setObjectName(QStringLiteral("sButton1"));
    save->setProperty("primary", true);
    save->setGeometry(330, 166, 80, 30);
    connect(cancel, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { sPanel6_->hide(); }); });
    connect(save, &QPushButton::clicked, this, [this] {
        ui::guard(this, [&] {
            ctx().settings.writeInt(QLatin1String(store::mainset::HomeChart), std::max(0, radio_->checkedId()));
            sPanel6_->hide();
        });
    });
    sPanel6_->hide();
}

void TF_zhuye::buildPeriodChooser() {
    sPanel7_ = new QFrame(this);
    sPanel7_->setObjectName(QStringLiteral("sPanel7"));
    sPanel7_->setProperty("role", QStringLiteral("popup"));
    sPanel7_->setGeometry(847, 147, 41, 57);
    const char* names[] = {"sLabel13", "sLabel14"};
    const char* captions[] = {"全部", "本年"};
    for (int period = 0; period < 2; ++period) {
        auto* l = new PictureButton(QString::fromLatin1(names[period]), QString::fromUtf8(captions[period]), sPanel7_);
        l->setText(QStringLiteral("<u>%1</u>").arg(QString::fromUtf8(captions[period])));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(2, 4 + period * 26, 37, 22);
        connect(l, &PictureButton::clicked, this, [this, period] { ui::guard(this, [&] { choosePeriod(period); }); });
    }
    sPanel7_->hide();
}

void TF_zhuye::relayout() {
    const QRect r = rect();
    sPanel1_->setGeometry(r);
    const int w = r.width();
    const int h = r.height();
    sPanel2_->setGeometry(5, 5, 400, 400);
    setWideButton(false);
    sPanel3_->setGeometry(410, 5, (w - 420) / 2, 198);
    sPanel5_->setGeometry(410 + (w - 410) / 2, 5, (w - 420) / 2 + 1, 198);
    sPanel4_->setGeometry(410, 208, w - 415, 198);
    sSpeedButton2_->move(sPanel4_->width() - 24, 8);
    sGroupBox4_->setGeometry(5, 405, w - 10, h - 410);
    // the seven chart buttons in one row, centred
    const int gap = 10;
    const int rowWidth = 7 * 105 + 6 * gap;
    int x = std::max(8, (sGroupBox4_->width() - rowWidth) / 2);
    const int y = std::max(20, (sGroupBox4_->height() - 33) / 2 + 6);
    for (int kind = 0; kind < 7; ++kind, x += 105 + gap)
        sGroupBox4_->findChild<QPushButton*>(QStringLiteral("chartButton%1").arg(kind))->move(x, y);
    layoutChartPanel();
}

void TF_zhuye::setWideButton(bool wide) {
    sSpeedButton3_->setProperty("imageIndex", wide ? 1 : 0);
    sSpeedButton3_->setIcon(pictures::chartWidth(wide));
    sSpeedButton3_->setAccessibleName(wide ? QStringLiteral("还原图表") : QStringLiteral("放大图表"));
    sSpeedButton3_->setToolTip(sSpeedButton3_->accessibleName());
}

void TF_zhuye::toggleWide() {
    const bool toWide = sSpeedButton3_->property("imageIndex").toInt() == 0;
    setWideButton(toWide);
    if (toWide) {
        sPanel2_->setGeometry(sPanel2_->x(), sPanel2_->y(), sPanel1_->width() - 10, sPanel2_->height());
        sPanel2_->raise();
    } else {
        sPanel2_->setGeometry(sPanel2_->x(), sPanel2_->y(), 400, 400);
    }
    layoutChartPanel();
}

void TF_zhuye::layoutChartPanel() {
    const int pw = sPanel2_->width();
    const int ph = sPanel2_->height();
    chartTitle_->setGeometry(10, 2, pw - 60, 22);
    chart_->setGeometry(1, 24, pw - 2, ph - 25);
    sSpeedButton1_->move(pw - 24, 1);
    sSpeedButton3_->move(pw - 46, 1);
    sSpeedButton1_->raise();
    sSpeedButton3_->raise();
    sPanel6_->raise();
    sPanel7_->raise();
}

QString TF_zhuye::chartTitle() const {
    return chartTitle_->text();
}

void TF_zhuye::setFigure(const char* name, const QString& text) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
        l->setText(text);
}

void TF_zhuye::Timer1Timer() {
    timer1_->stop();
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
    if (!store::unlessOverflow([&] { DrawChart(kind); }))
        chart_->showBars({});
    if (!store::unlessOverflow([&] { ShowTotals(period); })) {
        for (const char* name : {"l_s", "l_z", "l_jr", "l_jc"})
            setFigure(name, store::overflowText());
    }

    const QDate today = store::Clock::today();
    const QDate lastMonth = today.addMonths(-1);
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
}

void TF_zhuye::ShowTotals(int period) {
    home::Totals t;
    if (period == 0) {
        sLabel12_->setText(QStringLiteral("全部"));
        t = home::totalsAllTime(db());
    } else if (period == 1) {
        sLabel12_->setText(QStringLiteral("本年"));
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
    lastKind_ = kind;
    radio_->button(kind)->setChecked(true);
    chartTitle_->setText(chartTitles()[kind]);
    chart_->setAccessibleName(chartTitles()[kind]);
    store::Database& db = this->db();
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
    sLabel12_->setText(period == 0 ? QStringLiteral("全部") : QStringLiteral("本年"));
    sPanel7_->hide();
    ctx().settings.writeInt(QLatin1String(store::mainset::HomePeriod), period);
}

} // namespace shell
