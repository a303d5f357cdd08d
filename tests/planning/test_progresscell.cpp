/*
 * Checks the arithmetic behind the progress bar on its own: the rounded percentage, its text and
 * the width of the red part. Each test takes its rows from the function of the same name ending in
 * _data. No widget or database is involved.
 */
#include "ui/progresscell.h"

#include <QTest>

using store::Money;

class TestProgressCell : public QObject {
    Q_OBJECT
private slots:
    // The column names and types must match the QFETCH lines in percent(). Amounts are given as
    // text so that they reach Money without passing through a double.
    void percent_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("text");
        QTest::newRow("a quarter") << "50"
                                   << "200"
                                   << "25%";
        QTest::newRow("over") << "50"
                              << "40"
                              << "125%";
        QTest::newRow("one digit padded") << "3"
                                          << "100"
                                          << "03%";
        QTest::newRow("nothing yet") << "0"
                                     << "1000"
                                     << "00%";
        QTest::newRow("exactly full") << "1000"
                                      << "1000"
                                      << "100%";
        // a third and two thirds: no binary fraction can tip these
        QTest::newRow("one third") << "1"
                                   << "3"
                                   << "33%";
        QTest::newRow("two thirds") << "2"
                                    << "3"
                                    << "67%";
        // exact halves round away from zero
        QTest::newRow("half up") << "1"
                                 << "8"
                                 << "13%";
        // 12.49 percent stays below the half and goes down.
        QTest::newRow("just under half") << "0.1249"
                                         << "1"
                                         << "12%";
        // In binary floating point 0.29 * 100 comes out slightly below 29, so cutting it off would
        // give 28.
        QTest::newRow("cents") << "0.29"
                               << "1"
                               << "29%";
        // The sign stands in front and the digits are still padded to two.
        QTest::newRow("negative part") << "-5"
                                       << "100"
                                       << "-05%";
        // The result is far beyond 32 bits.
        QTest::newRow("huge") << "900000000000"
                              << "0.01"
                              << "9000000000000000%";
    }
    void percent() {
        QFETCH(QString, part);
        QFETCH(QString, whole);
        QFETCH(QString, text);
        // Both texts must parse, because the results are dereferenced unchecked.
        const auto p = ui::roundedPercent(*Money::parse(part), *Money::parse(whole));
        QVERIFY(p.has_value());
        QCOMPARE(ui::percentText(*p), text);
    }

    // Division by zero is answered with an empty optional, so callers have to test it before use.
    void zeroWholeHasNoPercent() { QVERIFY(!ui::roundedPercent(Money::fromYuan(5), Money()).has_value()); }

    void redWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<qint64>("red");
        QTest::newRow("quarter") << 200 << qint64(25) << qint64(50);
        // 199 * 25 / 100 is 49.75, cut to 49.
        QTest::newRow("truncated") << 199 << qint64(25) << qint64(49);
        QTest::newRow("full") << 199 << qint64(100) << qint64(199);
        // The function does not limit its result: 125 percent of 200 is 250, and a negative
        // percentage gives a negative width. Keeping red inside the cell is left to the painting.
        QTest::newRow("over") << 200 << qint64(125) << qint64(250);
        QTest::newRow("negative") << 200 << qint64(-5) << qint64(-10);
    }
    void redWidth() {
        QFETCH(int, width);
        QFETCH(qint64, percent);
        QFETCH(qint64, red);
        QCOMPARE(ui::redWidth(width, percent), red);
    }
};

// Needs no application object, since only plain functions are called.
QTEST_APPLESS_MAIN(TestProgressCell)
#include "test_progresscell.moc"
