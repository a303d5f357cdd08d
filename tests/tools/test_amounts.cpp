/*
 * Feeds typed text through the checks for amounts, rates and whole numbers, and compares both the
 * parsed value and the exact message given on refusal. The tests hold the two results together: a
 * refused input has a message and no value, an accepted one a value and an empty message. The
 * remaining tests cover the way out, with amounts formatted in groups of thousands and a CSV file
 * compared byte for byte. No state is shared between tests; a slot ending in _data supplies the
 * rows for the slot of the same name.
 */
#include "calc/amounts.h"
#include "calc/csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tools;
using store::Money;

class TestAmounts : public QObject {
    Q_OBJECT
private slots:
    void amounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zeroAllowed");
        QTest::addColumn<QString>("value"); // empty when refused
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "  " << false << ""
                               << "请输入贷款金额。";
        QTest::newRow("letters") << "abc" << false << ""
                                 << "贷款金额只能填写数字，例如 1000 或 1234.56。";
        // A floating-point parser would read this as 100000, so digits have to be checked as text.
        QTest::newRow("exponent") << "1e5" << false << ""
                                  << "贷款金额只能填写数字，例如 1000 或 1234.56。";
        QTest::newRow("two points") << "1.2.3" << false << ""
                                    << "贷款金额只能填写数字，例如 1000 或 1234.56。";
        // The minus sign gets its own message instead of the "digits only" one.
        QTest::newRow("negative") << "-5" << false << ""
                                  << "贷款金额不能是负数。";
        QTest::newRow("zero") << "0" << false << ""
                              << "贷款金额必须大于零。";
        // Passes only because the flag is set. "0.00" and "0" match since both are Money when
        // compared.
        QTest::newRow("zero where allowed") << "0.00" << true << "0"
                                            << "";
        QTest::newRow("three decimals") << "1.234" << false << ""
                                        << "贷款金额最多两位小数（精确到分）。";
        QTest::newRow("eleven digits") << "12345678901" << false << ""
                                       << "贷款金额位数过多，整数部分最多 10 位。";
        // Too long for a signed 64-bit integer, which ends at 19 digits, yet the message must
        // still be the one about length.
        QTest::newRow("twenty digits") << "12345678901234567890" << false << ""
                                       << "贷款金额位数过多，整数部分最多 10 位。";
        // The largest amount accepted: ten whole digits and two decimals.
        QTest::newRow("ten digits") << "9999999999.99" << false << "9999999999.99"
                                    << "";
        // Twelve characters but one significant digit, so the length limit has to ignore the
        // leading zeros.
        QTest::newRow("leading zeros do not count") << "000000000001" << false << "1"
                                                    << "";
        QTest::newRow("grouped") << "1,000,000" << false << "1000000"
                                 << "";
        // The comma here is U+FF0C, as a Chinese input method types it; it separates groups just
        // like the ASCII one.
        QTest::newRow("full-width comma and spaces") << " 2，500.5 " << false << "2500.5"
                                                     << "";
    }
    void amounts() {
        QFETCH(QString, text);
        QFETCH(bool, zeroAllowed);
        QFETCH(QString, value);
        QFETCH(QString, error);
        const auto c = checkAmount(text, QStringLiteral("贷款金额"), zeroAllowed);
        QCOMPARE(c.error, error);
        // An empty expected value stands for a refusal, so a value must be present exactly when
        // one is expected.
        QCOMPARE(bool(c), !value.isEmpty());
        if (c)
            QCOMPARE(*c.value, *Money::parse(value));
    }

    void rates_data() {
        QTest::addColumn<QString>("text");
        // A rate of 1% is 10000 millionths, so the fourth decimal of a percentage is one whole
        // unit: 4.1655% gives 41655. A fifth decimal could not be held.
        QTest::addColumn<qint64>("millionths"); // -1 when refused
        QTest::addColumn<QString>("error");
        QTest::newRow("percent") << "4.9" << qint64(49000) << "";
        QTest::newRow("with the sign") << "4.9%" << qint64(49000) << "";
        QTest::newRow("four decimals") << "4.1655" << qint64(41655) << "";
        QTest::newRow("zero") << "0" << qint64(0) << "";
        // The limit is inclusive: 24% is 240000, and the next rate that can be written, 24.0001%,
        // is refused.
        QTest::newRow("the limit") << "24" << qint64(240000) << "";
        QTest::newRow("above the limit") << "24.0001" << qint64(-1) << "年利率不能超过 24%。";
        QTest::newRow("far above") << "123456" << qint64(-1) << "年利率不能超过 24%。";
        QTest::newRow("five decimals") << "4.12345" << qint64(-1) << "年利率最多四位小数。";
        QTest::newRow("negative") << "-1" << qint64(-1) << "年利率不能是负数。";
        QTest::newRow("empty") << "" << qint64(-1) << "请输入年利率。";
    }
    void rates() {
        QFETCH(QString, text);
        QFETCH(qint64, millionths);
        QFETCH(QString, error);
        // The limit is passed in whole percent, while the result comes back in millionths.
        const auto c = checkRate(text, QStringLiteral("年利率"), 24);
        QCOMPARE(c.error, error);
        // -1 can stand for "no value" because negative rates are refused.
        QCOMPARE(c.value.value_or(-1), millionths);
    }

    void counts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1 when refused
        QTest::addColumn<QString>("error");
        QTest::newRow("in range") << " 30 " << 30 << "";
        QTest::newRow("below") << "0" << -1 << "贷款期限必须在 1 到 30 之间。";
        QTest::newRow("above") << "31" << -1 << "贷款期限必须在 1 到 30 之间。";
        QTest::newRow("fraction") << "1.5" << -1 << "贷款期限只能填写整数。";
        // Does not fit a 64-bit integer and is reported as not being a whole number, unlike 31,
        // which is reported as out of range.
        QTest::newRow("huge") << "99999999999999999999" << -1 << "贷款期限只能填写整数。";
        QTest::newRow("empty") << "" << -1 << "请输入贷款期限。";
    }
    void counts() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, error);
        const auto c = checkCount(text, QStringLiteral("贷款期限"), 1, 30);
        QCOMPARE(c.error, error);
        QCOMPARE(c.value.value_or(-1), value);
    }

    void grouped_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("cents") << "0.5"
                               << "0.50";
        // Money holds more than cents; the third decimal survives parsing and is rounded away when
        // shown.
        QTest::newRow("millions") << "1234567.891"
                                  << "1,234,567.89";
        // Rounding has to come before grouping: 999.995 becomes 1000.00 and only then needs a
        // comma.
        QTest::newRow("rounds up into a group") << "999.995"
                                                << "1,000.00";
        QTest::newRow("negative") << "-1234.5"
                                  << "-1,234.50";
    }
    void grouped() {
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        QCOMPARE(yuan(*Money::parse(amount)), shown);
    }

    void csvQuotesWhatNeedsIt() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("计划.csv"));
        // An empty string means the file was written.
        QCOMPARE(writeCsv(path, {{QStringLiteral("期数"), QStringLiteral("备注")},
                                 {QStringLiteral("1"), QStringLiteral("a,\"b\"")}}),
                 QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte order mark and its lines end in CR LF. The field
        // a,"b" is wrapped in quotes because it holds a comma and quotes, and its inner quotes are
        // doubled; the plain fields stay bare.
        QCOMPARE(f.readAll(),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("期数,备注\r\n1,\"a,\"\"b\"\"\"\r\n").toUtf8());
        // The folder does not exist, so opening fails. Only the start of the message is compared,
        // leaving the rest free to vary.
        QVERIFY(writeCsv(dir.filePath(QStringLiteral("no/such/folder.csv")), {})
                    .startsWith(QStringLiteral("无法写入文件")));
    }
};

QTEST_GUILESS_MAIN(TestAmounts)
#include "test_amounts.moc"
