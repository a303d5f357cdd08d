/*
 * Checks the home page's chart widget without a database: a test builds a Chart, hands made-up
 * points to one of the show methods and then asks the widget and its Qt axes and series what was
 * drawn. The tests cover the notice for empty data, the line naming what the pie leaves out, and
 * labels that must not run into each other. Label widths are measured with the axis's own font, so
 * the limits follow whatever font the machine has.
 */
#include "shell/homechart.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QLabel>
#include <QScatterSeries>
#include <QTest>

using shell::HomeChart;
using shell::home::ChartPoint;
using store::Money;

namespace {

// The home page's chart at its usual size; every picture is also written to the temporary folder
// (home-chart-<name>.png) to be looked at.
struct Chart {
    QWidget window;
    // Declared after the window because its initializer takes the window's address. The window is
    // its Qt parent and deletes it, so nothing here may delete it too.
    HomeChart* chart = new HomeChart(&window);
    Chart() {
        window.resize(420, 280);
        chart->setGeometry(1, 1, 400, 260);
        window.show();
    }
    void snap(const QString& name) {
        // Lets pending layout and paint events run first, so that the picture shows the data just
        // set.
        QApplication::processEvents();
        chart->grab().save(QDir(QDir::tempPath()).filePath(QStringLiteral("home-chart-%1.png").arg(name)));
    }
    // Gives the first axis of that direction, or null when there is none or it is of another type,
    // so callers check the result before using it.
    template <typename A> A* axis(Qt::Orientation o) const {
        const auto axes = chart->chart()->axes(o);
        return axes.isEmpty() ? nullptr : qobject_cast<A*>(axes.first());
    }
    // Counts scatter series, not points, whose labels are switched on. It equals the number of
    // written values as long as the chart gives a labelled point a series of its own.
    int pointLabels() const {
        int n = 0;
        for (QAbstractSeries* s : chart->chart()->series())
            if (auto* m = qobject_cast<QScatterSeries*>(s); m && m->pointLabelsVisible())
                ++n;
        return n;
    }
};

// Consecutive days from 1 December with uneven values. They climb until i = 12 (93086419 units)
// and the remainder wraps them at i = 13: 100740740 becomes 740741. So the line has a steep drop
// as well as rises. With n = 31 the last day is 31 December.
QList<ChartPoint> days(int n) {
    QList<ChartPoint> list;
    for (int i = 0; i < n; ++i)
        list << ChartPoint{QDate(2026, 12, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")),
                           Money::fromUnits((1234567 + i * 7654321) % 99999999)};
    return list;
}

// n may be at most 10, the number of names. The values fall by 9000 a step and stay above zero:
// the tenth is 98765 - 81000 = 17765.
QList<ChartPoint> categories(int n) {
    static const char* names[] = {"餐饮伙食", "交通出行", "医疗保健", "人情往来", "休闲娱乐",
                                  "学习进修", "水电燃气", "通讯网络", "服饰美容", "居家物业"};
    QList<ChartPoint> list;
    for (int i = 0; i < n; ++i)
        list << ChartPoint{QString::fromUtf8(names[i]), Money::fromYuan(98765 - i * 9000)};
    return list;
}

} // namespace

class TestHomeChart : public QObject {
    Q_OBJECT
private slots:
    // Accounts at or below zero get no slice: the line under the pie names them.
    void pieNamesWhatItLeavesOut() {
        Chart c;
        c.chart->showPie({{QStringLiteral("现金"), Money::fromYuan(300)},
                          {QStringLiteral("银行卡"), Money()},
                          {QStringLiteral("信用卡"), Money::fromYuan(-20)}});
        c.snap(QStringLiteral("pie"));
        // One drawable account, the 300, is enough to keep the notice away. The zero and the
        // negative one appear in the note, in the order given.
        QVERIFY(!c.chart->showsEmptyNotice());
        QCOMPARE(c.chart->note(), QStringLiteral("未画出（余额为零或负数）：银行卡 0，信用卡 -20"));
    }

    // A new installation has no account above zero: the chart says so instead of staying blank.
    void emptyChartsSayNoData() {
        Chart c;
        c.chart->showPie({{QStringLiteral("现金"), Money()}});
        c.snap(QStringLiteral("pie-empty"));
        QVERIFY(c.chart->showsEmptyNotice());
        QVERIFY(c.chart->findChild<QLabel*>(QStringLiteral("emptyNotice"))->isVisible());
        QVERIFY(c.chart->note().contains(QStringLiteral("现金 0")));
        // The same chart is used again on purpose: the note about 现金 left by the pie must be gone
        // once bars are shown.
        c.chart->showBars({});
        QVERIFY(c.chart->showsEmptyNotice());
        QVERIFY(c.chart->note().isEmpty());
        c.chart->showLine({});
        QVERIFY(c.chart->showsEmptyNotice());
        c.chart->showMembers({});
        QVERIFY(c.chart->showsEmptyNotice());
        // Real data after four empty charts must take the notice away again.
        c.chart->showBars(categories(1));
        QVERIFY(!c.chart->showsEmptyNotice());
    }

    // Category names that do not fit side by side are turned rather than cut to "…".
    void categoryNamesStayWhole_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("turned");
        QTest::newRow("1") << 1 << false;
        QTest::newRow("10") << 10 << true;
    }
    void categoryNamesStayWhole() {
        QFETCH(int, count);
        QFETCH(bool, turned);
        Chart c;
        c.chart->showBars(categories(count));
        c.snap(QStringLiteral("categories-%1").arg(count));
        auto* x = c.axis<QBarCategoryAxis>(Qt::Horizontal);
        QVERIFY(x);
        // Compares whether there is a turn at all, not its angle, so the chart is free to choose
        // how far the names are turned.
        QCOMPARE(x->labelsAngle() != 0, turned);
        const int width = QFontMetrics(x->labelsFont()).horizontalAdvance(QStringLiteral("餐饮伙食"));
        // Names left level must fit their share of the chart's 400 pixels: one name has all 400,
        // while ten would have 40 each.
        QVERIFY(turned || width < 400 / count);
    }

    // As many dates as fit side by side, and the values over the points only while they fit.
    void dayLabelsStayReadable_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("1") << 1;
        QTest::newRow("7") << 7;
        QTest::newRow("16") << 16;
        QTest::newRow("31") << 31;
    }
    void dayLabelsStayReadable() {
        QFETCH(int, count);
        Chart c;
        c.chart->showLine(days(count));
        c.snap(QStringLiteral("days-%1").arg(count));
        auto* x = c.axis<QCategoryAxis>(Qt::Horizontal);
        QVERIFY(x);
        const int dateWidth = QFontMetrics(x->labelsFont()).horizontalAdvance(QStringLiteral("12-31"));
        // The axis may leave dates out, so its own label count is tested, not the number of days.
        // With dates 30 pixels wide, 10 labels pass (300) and 11 do not (330).
        QVERIFY2(x->count() * dateWidth < 330, qPrintable(QString::number(x->count())));
        const int valueWidth = QFontMetrics(x->labelsFont()).horizontalAdvance(QStringLiteral("9999.9999"));
        QVERIFY(c.pointLabels() >= 1);
        // A single value is accepted whatever its width, since it has no neighbour to run into.
        // More than one must fit side by side.
        QVERIFY(c.pointLabels() == 1 || c.pointLabels() * valueWidth < 330);
    }

    // Two bars a member: their values stand upright once they would run into each other.
    void memberValuesDoNotOverlap() {
        Chart c;
        QList<shell::home::MemberSums> members;
        // Four members with two long values each put eight labels in the row, enough to force them
        // upright.
        for (const char* name : {"管理员", "妈妈", "爸爸", "孩子"})
            members << shell::home::MemberSums{QString::fromUtf8(name), Money::fromUnits(123456789),
                                               Money::fromUnits(98765432)};
        c.chart->showMembers(members);
        c.snap(QStringLiteral("members"));
        auto* series = qobject_cast<QAbstractBarSeries*>(c.chart->chart()->series().first());
        QCOMPARE(series->labelsAngle(), -90.0);
    }
};

QTEST_MAIN(TestHomeChart)
#include "test_homechart.moc"
