/*
 * Checks store::Money, an amount held as a whole number of ten-thousandths of a yuan: parsing, the
 * three text forms, exact arithmetic and the refusal of results that do not fit. Qt Test runs a
 * slot ending in _data first and then calls the slot of the same name once per row, so QFETCH must
 * use the column names and types set there. The arithmetic slots carry their values in the code.
 */
#include "store/money.h"

#include <QTest>

using store::Money;

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("units");
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("two decimals") << "12.34" << true << qint64(123400);
        QTest::newRow("four decimals exact") << "0.0001" << true << qint64(1);
        // The fifth decimal decides the rounding: 0.00005 is half a unit and becomes 1, 0.00004 is
        // less than half and becomes 0.
        QTest::newRow("fifth decimal rounds up") << "0.00005" << true << qint64(1);
        QTest::newRow("fifth decimal rounds down") << "0.00004" << true << qint64(0);
        QTest::newRow("leading point") << ".5" << true << qint64(5000);
        QTest::newRow("trailing point") << "7." << true << qint64(70000);
        QTest::newRow("negative") << "-3.25" << true << qint64(-32500);
        QTest::newRow("plus sign") << "+1" << true << qint64(10000);
        QTest::newRow("zero") << "0" << true << qint64(0);
        // 2^63 - 1 units, the most a qint64 holds. The next row would need 9223372036854780000
        // units and is refused.
        QTest::newRow("largest") << "922337203685477.5807" << true << qint64(9223372036854775807LL);
        QTest::newRow("too large") << "922337203685478" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("only point") << "." << false << qint64(0);
        QTest::newRow("only sign") << "-" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("space") << " 12" << false << qint64(0);
        QTest::newRow("comma") << "1,000" << false << qint64(0);
        // Unicode counts these as decimal digits, so QChar::isDigit() would accept them; parse
        // must take ASCII digits only.
        QTest::newRow("fullwidth digits") << "１２" << false << qint64(0);
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, units);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), valid);
        // A refused text gives an empty optional, which must not be dereferenced; the 0 in those
        // rows is just a filler.
        if (valid)
            QCOMPARE(m->units(), units);
    }

    void formats_data() {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << qint64(0) << "0.00" << "￥0.00" << "0";
        QTest::newRow("half") << qint64(5000) << "0.50" << "￥0.50" << "0.5";
        QTest::newRow("whole") << qint64(1230000) << "123.00" << "￥123.00" << "123";
        QTest::newRow("cents") << qint64(123400) << "12.34" << "￥12.34" << "12.34";
        QTest::newRow("four decimals") << qint64(123456) << "12.35" << "￥12.35" << "12.3456";
        QTest::newRow("round half up") << qint64(50) << "0.01" << "￥0.01" << "0.005";
        QTest::newRow("below half") << qint64(49) << "0.00" << "￥0.00" << "0.0049";
        QTest::newRow("negative") << qint64(-5000) << "-0.50" << "￥-0.50" << "-0.5";
        // Halves round away from zero: -12.345 becomes -12.35. In the total the minus sign follows
        // the currency sign.
        QTest::newRow("negative round") << qint64(-123450) << "-12.35" << "￥-12.35" << "-12.345";
        QTest::newRow("no grouping") << qint64(12345678900000) << "1234567890.00" << "￥1234567890.00" << "1234567890";
    }
    void formats() {
        QFETCH(qint64, units);
        QFETCH(QString, grid);
        QFETCH(QString, total);
        QFETCH(QString, plain);
        const Money m = Money::fromUnits(units);
        QCOMPARE(m.toGrid(), grid);
        QCOMPARE(m.toTotal(), total);
        QCOMPARE(m.toPlain(), plain);
    }

    void arithmeticIsExact() {
        // 0.1 + 0.2 is 0.3 exactly, also after many additions
        Money sum;
        // Each 0.1 is 1000 units, so a thousand of them make 1000000 units, printed as 100; a sum
        // in double would drift off it.
        for (int i = 0; i < 1000; ++i)
            sum += *Money::parse(QStringLiteral("0.1"));
        QCOMPARE(sum.toPlain(), QStringLiteral("100"));
        QCOMPARE((*Money::parse(QStringLiteral("0.3")) - *Money::parse(QStringLiteral("0.1")) -
                  *Money::parse(QStringLiteral("0.2")))
                     .units(),
                 qint64(0));
        // A quotient is rounded to the nearest unit: 10 / 3 stops at 3.3333, while 2 / 3 goes up
        // to 0.6667.
        QCOMPARE(Money::fromYuan(10).dividedBy(Money::fromYuan(3))->toPlain(), QStringLiteral("3.3333"));
        QCOMPARE(Money::fromYuan(2).dividedBy(Money::fromYuan(3))->toPlain(), QStringLiteral("0.6667"));
        QVERIFY(!Money::fromYuan(1).dividedBy(Money()).has_value());
        QCOMPARE(Money::parse(QStringLiteral("1.5"))->times(*Money::parse(QStringLiteral("1.5")))->toPlain(),
                 QStringLiteral("2.25"));
        QVERIFY(store::plainOrEmpty(std::nullopt).isEmpty());
    }

    // Results past 64 bits are no value, never a wrapped-round number.
    void arithmeticRefusesOverflow() {
        const Money big = Money::fromUnits(std::numeric_limits<qint64>::max());
        QVERIFY(!big.plus(Money::fromUnits(1)));
        // -big is one above the smallest qint64, so taking away 1 would still fit; 2 is the first
        // step that does not.
        QVERIFY(!(-big).minus(Money::fromUnits(2)));
        // The product is 18446744108069290000 units, just past 2^64. Cut to 64 bits it would be
        // 34359738384, a positive and believable amount, so a look at the sign would not catch it.
        QVERIFY(!Money::fromYuan(42949673).times(Money::fromYuan(42949673)));
        QVERIFY(!big.dividedBy(*Money::parse(QStringLiteral("0.5"))));
        QCOMPARE(big.minus(Money::fromUnits(1))->units(), std::numeric_limits<qint64>::max() - 1);
        QVERIFY(Money::fromUnits(Money::MaxUnits).inRange());
        QVERIFY(!Money::fromUnits(Money::MaxUnits + 1).inRange());
        QVERIFY(Money::fromUnits(-Money::MaxUnits).inRange());
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
