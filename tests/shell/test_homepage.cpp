/*
 * Drives the real home page over a test database and reads back its labels, chart series and panel
 * positions by object name. The page starts a single-shot timer when it is created and fills
 * itself when that fires; most tests call fill() directly instead of waiting. Stored preferences
 * decide which chart and period it starts with, so they are written before the page is built.
 * After that, clicks on the page's own widgets switch the chart, open the choosers and widen the
 * chart panel.
 */
#include "homefixture.h"
#include "msgrecorder.h"

#include "shell/homechart.h"
#include "shell/homepage.h"
#include "store/appsettings.h"
#include "ui/appcontext.h"

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QRadioButton>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTest>
#include <QTimer>

using shell::TF_zhuye;

namespace {
// The page is declared after the context it was built with, so it is destroyed first. The TestDb
// passed in must outlive the whole struct.
struct Page {
    ui::AppContext ctx;
    std::unique_ptr<TF_zhuye> page;
    explicit Page(TestDb& t) : ctx(t.db(), t.settings()) {
        page = std::make_unique<TF_zhuye>(ctx, nullptr);
        // The size that the rectangles in layoutAndWidening are worked out for.
        page->resize(893, 497);
        page->show();
    }
    // The name must be that of a QLabel on the page, because the result of the search is used
    // directly.
    QString text(const char* name) const { return page->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QWidget* find(const char* name) const { return page->findChild<QWidget*>(QString::fromLatin1(name)); }
    // Sends a real mouse click to any widget, so it also works for the period chooser's sLabel13
    // and sLabel14.
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Null when the chart has no series. The type casts in the tests then give null too, and their
    // checks fail. Fetch it again after a switch of chart.
    QAbstractSeries* series() const { return page->chart()->chart()->series().value(0); }
};

// Writes the numbers as they are, with no range check, which lets a test store values the page
// does not offer. Call it before fill().
void setPrefs(TestDb& t, int chart, int period) {
    t.settings().writeInt(QLatin1String(store::mainset::HomeChart), chart);
    t.settings().writeInt(QLatin1String(store::mainset::HomePeriod), period);
}
} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

private slots:
    void fillsOnce800msAfterCreation() {
        HomeFixture f;
        Page p(f.t);
        auto* timer = p.page->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer && timer->isSingleShot() && timer->isActive());
        QCOMPARE(timer->interval(), 800);
        // Until the timer fires the labels hold placeholders, so 0 here means not yet filled, not
        // a month without income.
        QCOMPARE(p.text("l_b_s"), QStringLiteral("0"));
        QCOMPARE(p.page->chartTitle(), QStringLiteral("图表载入中..."));
        QTRY_COMPARE_WITH_TIMEOUT(p.text("l_b_s"), QStringLiteral("8000.3"), 3000);
        QVERIFY(!timer->isActive());
    }

    // As the program's start page the home page is asked for when the login is tried: the time the
    // password check took comes off its wait, and a check longer than the wait leaves none.
    void waitCountsFromWhenThePageWasAskedFor() {
        HomeFixture f;
        Page p(f.t);
        auto* timer = p.page->findChild<QTimer*>(QStringLiteral("Timer1"));
        // Of the 800 ms wait, 150 are left. The check is an upper limit because time goes on
        // passing between the two calls.
        p.page->waitedAlready(650);
        QVERIFY(timer->isActive());
        QVERIFY2(timer->remainingTime() <= 150, qPrintable(QString::number(timer->remainingTime())));
        p.page->waitedAlready(5000);
        // 0 means still running and due at once; a stopped timer would give -1. The fill itself
        // happens when the event loop next runs, in the wait below.
        QCOMPARE(timer->remainingTime(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(p.text("l_b_s"), QStringLiteral("8000.3"), 1000);
        p.page->waitedAlready(100); // once filled, nothing is waited for again
        QVERIFY(!timer->isActive());
    }

    void figuresOfAllTime() {
        HomeFixture f;
        Page p(f.t);
        p.page->fill();
        QCOMPARE(p.text("l_b_s"), QStringLiteral("8000.3"));
        QCOMPARE(p.text("l_b_z"), QStringLiteral("155.6"));
        // 8000.3 - 155.6, the month's income less its expense. Last month's works the same way:
        // 7999.99 - 300 = 7699.99.
        QCOMPARE(p.text("l_b_c"), QStringLiteral("7844.7")); // exactly, not 7844.699999...
        QCOMPARE(p.text("l_s_s"), QStringLiteral("7999.99"));
        QCOMPARE(p.text("l_s_z"), QStringLiteral("300"));
        QCOMPARE(p.text("l_s_c"), QStringLiteral("7699.99"));
        QCOMPARE(p.text("sLabel12"), QStringLiteral("全部"));
        QCOMPARE(p.text("l_s"), QStringLiteral("16100.29"));
        QCOMPARE(p.text("l_z"), QStringLiteral("525.6"));
        QCOMPARE(p.text("l_jr"), QStringLiteral("1000"));
        QCOMPARE(p.text("l_jc"), QStringLiteral("300"));
        QCOMPARE(p.text("l_sum"), QStringLiteral("22275.19")); // balances were brought up to date
        QCOMPARE(p.page->chartTitle(), QStringLiteral("账户资金分布"));
        QVERIFY(qobject_cast<QPieSeries*>(p.series()));
    }

    void figuresOfThisYear() {
        HomeFixture f;
        // Chart 3 and period 1 (本年). The period changes the totals, for example income from
        // 16100.29 to 16000.29.
        setPrefs(f.t, 3, 1);
        Page p(f.t);
        p.page->fill();
        QCOMPARE(p.text("sLabel12"), QStringLiteral("本年"));
        QCOMPARE(p.text("l_s"), QStringLiteral("16000.29"));
        QCOMPARE(p.text("l_z"), QStringLiteral("505.6"));
        QCOMPARE(p.text("l_jr"), QStringLiteral("400"));
        QCOMPARE(p.text("l_jc"), QString()); // no loan made this year
        QCOMPARE(p.page->chartTitle(), QStringLiteral("本年收入排行"));
        QVERIFY(qobject_cast<QRadioButton*>(p.find("chartKind3"))->isChecked());
    }

    void emptyDatabase() {
        TestDb t;
        // There is no HomeFixture here, so the test sets the date itself and puts it back at the
        // end. The clock is shared by all tests in the program.
        store::Clock::setToday(HomeFixture::today());
        Page p(t);
        p.page->fill();
        // Month figures show 0 when there is nothing, while the totals stay blank, just as the
        // queries give 0 for a month and an empty value for totals.
        for (const char* name : {"l_b_s", "l_b_z", "l_b_c", "l_s_s", "l_s_z", "l_s_c"})
            QCOMPARE(p.text(name), QStringLiteral("0"));
        for (const char* name : {"l_s", "l_z", "l_jr", "l_jc", "l_sum"})
            QCOMPARE(p.text(name), QString());
        store::Clock::setToday(QDate());
    }

    void storedValuesOutOfRangeShowTheFirstChoices() {
        HomeFixture f;
        // Both numbers are outside the choices. Each falls back by itself to choice 0, the account
        // pie and 全部, and the page still fills.
        setPrefs(f.t, 9, 5);
        Page p(f.t);
        p.page->fill();
        QCOMPARE(p.page->chartTitle(), QStringLiteral("账户资金分布"));
        QCOMPARE(p.text("sLabel12"), QStringLiteral("全部"));
        QCOMPARE(p.text("l_s"), QStringLiteral("16100.29"));
    }

    void chartButtonsSwitchTheSeries() {
        HomeFixture f;
        Page p(f.t);
        p.page->fill();
        p.click("chartButton1");
        QCOMPARE(p.page->chartTitle(), QStringLiteral("本年月收入表"));
        auto* bars = qobject_cast<QStackedBarSeries*>(p.series());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2); // 11月 and 12月, each bar its own set and colour
        QVERIFY(bars->barSets()[0]->color() != bars->barSets()[1]->color());
        p.click("chartButton0");
        QVERIFY(qobject_cast<QPieSeries*>(p.series()));
        // 现金 and 工资卡 are drawn, while 信用卡 at -20 is not.
        QCOMPARE(qobject_cast<QPieSeries*>(p.series())->count(), 2); // the negative balance has no slice
        // Going back to a chart shown before must replace the pie, as series() looks at the first
        // series on the chart.
        p.click("chartButton1");
        QVERIFY(qobject_cast<QStackedBarSeries*>(p.series()));
        p.click("chartButton5");
        auto* members = qobject_cast<QBarSeries*>(p.series());
        QVERIFY(members);
        QCOMPARE(members->count(), 2);                 // income and expense
        QCOMPARE(members->barSets()[0]->at(0), 100.2); // mum's income, last year's entry included
        // Added after fill(), so it can appear only if the click on chartButton6 queries the
        // database again. It makes the fifth day on the line, after the fixture's four.
        f.t.addEntry(false, f.lunch, yuan("12345.67"), QDate(2026, 12, 11));
        p.click("chartButton6");
        auto* line = qobject_cast<QLineSeries*>(p.series());
        QVERIFY(line);
        QCOMPARE(line->count(), 5);
        QStringList values; // written exactly, not with six digits
        // The values are read from the label format of the points' own scatter series, in the
        // order they were added. With six digits the last would read 12345.7.
        for (QAbstractSeries* s : p.page->chart()->chart()->series())
            if (auto* mark = qobject_cast<QScatterSeries*>(s))
                values << mark->pointLabelsFormat();
        QCOMPARE(values, QStringList({"50", "300", "35.5", "120.1", "12345.67"}));
        QCOMPARE(p.page->chartTitle(), QStringLiteral("本年消费曲线"));
    }

    void chartSettingsAndPeriodChooser() {
        HomeFixture f;
        setPrefs(f.t, 2, 0);
        Page p(f.t);
        p.page->fill();
        p.click("sSpeedButton1");
        QVERIFY(p.find("sPanel6")->isVisible());
        QVERIFY(qobject_cast<QRadioButton*>(p.find("chartKind2"))->isChecked());
        qobject_cast<QRadioButton*>(p.find("chartKind5"))->setChecked(true);
        p.click("sButton2"); // 取消
        QVERIFY(!p.find("sPanel6")->isVisible());
        // The default of -1 shows that a value really is stored: a missing setting could not pass
        // for chart 2.
        QCOMPARE(f.t.settings().readInt(QStringLiteral("z_2"), -1), 2);
        p.click("sSpeedButton1");
        QVERIFY(qobject_cast<QRadioButton*>(p.find("chartKind2"))->isChecked()); // the cancelled choice is gone
        qobject_cast<QRadioButton*>(p.find("chartKind5"))->setChecked(true);
        p.click("sButton1"); // 保存
        QVERIFY(!p.find("sPanel6")->isVisible());
        QCOMPARE(f.t.settings().readInt(QStringLiteral("z_2"), -1), 5);
        QCOMPARE(p.page->chartTitle(), QStringLiteral("本年月支出表")); // the chart shown stays

        p.click("sSpeedButton2");
        QVERIFY(p.find("sPanel7")->isVisible());
        // This chooser has no save button: one click on a period closes it, changes the caption
        // and stores the choice.
        p.click("sLabel14"); // 本年
        QVERIFY(!p.find("sPanel7")->isVisible());
        QCOMPARE(p.text("sLabel12"), QStringLiteral("本年"));
        // For the year alone the figure would be 16000.29. It changes at the next fill, not on
        // this click.
        QCOMPARE(p.text("l_s"), QStringLiteral("16100.29")); // figures are not queried again
        QCOMPARE(f.t.settings().readInt(QStringLiteral("z_1"), -1), 1);
        p.click("sSpeedButton2");
        p.click("sLabel13"); // 全部
        QCOMPARE(f.t.settings().readInt(QStringLiteral("z_1"), -1), 0);
    }

    void layoutAndWidening() {
        HomeFixture f;
        Page p(f.t);
        // Panels stand 5 pixels apart and from the edges. Across: 5 + 400 + 5 = 410, then 410 +
        // 236 + 5 = 651, and 651 + 237 + 5 = 893, the page's width. sPanel4 spans both columns:
        // 236 + 5 + 237 = 478.
        QCOMPARE(p.find("sPanel2")->geometry(), QRect(5, 5, 400, 400));
        QCOMPARE(p.find("sPanel3")->geometry(), QRect(410, 5, 236, 198));
        QCOMPARE(p.find("sPanel5")->geometry(), QRect(651, 5, 237, 198));
        QCOMPARE(p.find("sPanel4")->geometry(), QRect(410, 208, 478, 198));
        QCOMPARE(p.find("sGroupBox4")->geometry(), QRect(5, 405, 883, 87));
        QCOMPARE(p.find("sPanel6")->geometry(), QRect(248, 116, 433, 209));
        QCOMPARE(p.find("sPanel7")->geometry(), QRect(847, 147, 41, 57));
        QCOMPARE(p.find("sSpeedButton1")->pos(), QPoint(376, 1));
        QCOMPARE(p.find("sSpeedButton3")->pos(), QPoint(354, 1));
        p.click("sSpeedButton3");
        // Widened, the chart takes the page's width less both margins, 893 - 10 = 883. The
        // settings button keeps its distance of 24 from the panel's right edge, as it did at 400 -
        // 24 = 376.
        QCOMPARE(p.find("sPanel2")->geometry(), QRect(5, 5, 883, 400));
        QCOMPARE(p.find("sSpeedButton1")->pos(), QPoint(883 - 24, 1));
        p.click("sSpeedButton3");
        QCOMPARE(p.find("sPanel2")->geometry(), QRect(5, 5, 400, 400));
        p.click("sSpeedButton3");
        p.page->resize(800, 480); // a resize lays out again and narrows the chart
        QCOMPARE(p.find("sPanel2")->geometry(), QRect(5, 5, 400, 400));
        // The two right-hand columns share what is left: (800 - 420) / 2 = 190, the second being
        // one pixel wider. At 893 the same sum gives 236 and 237.
        QCOMPARE(p.find("sPanel3")->geometry(), QRect(410, 5, 190, 198));
        QCOMPARE(p.find("sPanel5")->geometry(), QRect(605, 5, 191, 198));
    }

    void engineErrorIsShownAndLeavesFigures() {
        HomeFixture f;
        // Takes away the income data, so the fill fails on a real database error.
        f.t.db().execScript(QStringLiteral("DROP VIEW v_shouru; DROP TABLE s_shouru;"));
        // Must be in place before the page can report anything, so that the message is recorded
        // and can be counted.
        MsgRecorder rec;
        Page p(f.t);
        auto* timer = p.page->findChild<QTimer*>(QStringLiteral("Timer1"));
        timer->start(0); // through the timer's own guarded handler, without waiting
        QTRY_COMPARE_WITH_TIMEOUT(rec.shown.size(), 1, 3000);
        // The failed fill is not tried again, so the user sees one message, and the labels keep
        // their placeholders.
        QVERIFY(!timer->isActive());
        QCOMPARE(p.text("l_b_s"), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestHomePage)
#include "test_homepage.moc"
