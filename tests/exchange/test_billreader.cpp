/*
 * Checks how bill bytes become a Bill: decoding, recognising the source, finding the title row and
 * turning rows into lines with day, kind, amount, key and state. Most tests encode a fixture, read
 * it and compare the result with a list of short strings, so one comparison covers order, line
 * numbers and states together. Bad input has to end in an ImportError whose message helps the
 * user, for instance by naming the line. The tests share no state and can run in any order.
 */
#include "fixtures.h"

#include "exchange/billreader.h"
#include "exchange/csvreader.h"
#include "exchange/genericcsv.h"
#include "exchange/textdecode.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <algorithm>

using namespace exchange;
using store::EntryKind;

namespace {

// The parse result is dereferenced unchecked, so the text has to be a valid amount.
store::Money yuan(const char* t) {
    return *store::Money::parse(QString::fromUtf8(t));
}

// One line as the tests spell it: line, day, kind, amount, counterparty, note, state.
QString describe(const BillLine& l) {
    // Whatever isn't income prints as 支, so neutral lines show 支 as well; their state tells them
    // apart.
    const QString kind = l.kind == EntryKind::Income ? QStringLiteral("收") : QStringLiteral("支");
    // Indexed by the numeric value of the line's state, so the order here has to follow the enum's
    // declaration. A new state needs an entry at its own position.
    static const char* const states[] = {"ok", "neutral", "closed", "zero", "unreadable"};
    // The texts are filled in by one arg() call, so a percent sign inside a name or note isn't
    // taken for a placeholder. Amounts print without trailing zeros, 25.50 as 25.5, and an invalid
    // day prints as nothing.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(l.line)
        .arg(l.day.toString(Qt::ISODate), kind, l.amount.toPlain(), l.counterparty, l.note,
             QLatin1String(states[int(l.state)]));
}

QStringList describeAll(const Bill& b) {
    QStringList out;
    for (const BillLine& l : b.lines)
        out << describe(l);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestBillReader : public QObject {
    Q_OBJECT
private slots:
    void csvCellsQuotesAndLines() {
        const auto records =
            readCsv(QString(QChar(0xFEFF)) + QStringLiteral("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",x\n\nlast"),
                    QLatin1Char(','));
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].cells, QStringList({"a", "b,c", "say \"hi\""}));
        QCOMPARE(records[1].cells, QStringList({"two\nlines", "x"}));
        QCOMPARE(records[2].line, 5); // the quoted line break counts as a line
        QCOMPARE(records[2].cells, QStringList({"last"}));
    }

    void unterminatedQuoteNamesItsLine() {
        try {
            readBillData(QByteArrayLiteral("日期,金额\n2024-01-01,1\n2024-01-02,\"2\n2024-01-03,3\n"));
            QFAIL("no error");
        } catch (const ImportError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("第 3 行")), qPrintable(e.message()));
        }
    }

    void longBillReportsItsProgressAndStopsWhenCancelled() {
        QString text = QStringLiteral("交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,"
                                      "交易订单号,商家订单号,备注,\n");
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("2024-03-05 12:30:00,餐饮美食,示例面馆,,牛肉面,支出,25.50,余额,交易成功\t,%1\t,,,\n")
                        .arg(i);
        text += QStringLiteral("------------------------------------\n导出时间：[2024-04-01 10:00:00]\n");
        const QByteArray bytes = encodeGb18030(text);
        QList<qint64> done;
        const Bill bill = readBillData(bytes, [&](qint64 n, qint64 total) {
            // The total counts characters of the decoded text, not bytes, which are more in
            // GB18030. qFatal() is used because QCOMPARE returns without a value, which doesn't
            // fit a lambda returning bool.
            if (total != text.size())
                qFatal("total %lld", static_cast<long long>(total));
            done << n;
            return true;
        });
        QCOMPARE(bill.lines.size(), 3000);
        // The last line is still the last trade, so the two footer lines didn't become lines of
        // the bill.
        QCOMPARE(bill.lines.last().ref, QStringLiteral("2999"));
        QVERIFY(done.size() >= 3);
        // Reports rise and lie strictly between 0 and the total: none for the start and none for
        // the end. A progress display can't wait for a last report that equals the total.
        QVERIFY(std::is_sorted(done.begin(), done.end()) && done.first() > 0 && done.last() < text.size());

        int asked = 0;
        // The first report answers true and the second false, so reading stops there with
        // ImportCancelled instead of returning a partial bill.
        QVERIFY_THROWS_EXCEPTION(ImportCancelled, readBillData(bytes, [&](qint64, qint64) { return ++asked < 2; }));
        QCOMPARE(asked, 2); // stopped at the first report after the cancel
    }

    void unknownAndEmptyFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("plain text") << QByteArrayLiteral("hello\nworld\n");
        // The length is given because the data starts with a zero byte, which would otherwise end
        // it at once.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02garbage", 10);
        QTest::newRow("empty") << QByteArray();
        // Starts with the zip signature, so it looks like a workbook but can't be opened as one.
        QTest::newRow("broken zip") << QByteArrayLiteral("PK\x03\x04 not really a workbook");
    }
    void unknownAndEmptyFilesAreRefused() {
        QFETCH(QByteArray, data);
        try {
            // Just an ImportError passes; another exception type would escape the handler and fail
            // the test.
            readBillData(data);
            QFAIL("no error");
        } catch (const ImportError& e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    // A FIFO chosen as the bill is refused at once, never read (which would wait for a writer).
    void fifoIsRefusedAtOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("账单.csv"));
        // Nothing opens the other end, so a reader that opened this path in the usual way would
        // block.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        QElapsedTimer clock;
        clock.start();
        try {
            readBill(path);
            QFAIL("no error");
        } catch (const ImportError& e) {
            // The message has to say that the path is a named pipe, not merely that reading
            // failed.
            QVERIFY2(e.message().contains(QStringLiteral("命名管道")), qPrintable(e.message()));
        }
        QVERIFY(clock.elapsed() < 1000);
    }

    void alipayNewLayoutFromGb18030() {
        const QByteArray bytes = encodeGb18030(fixtures::alipayNew());
        // Makes sure the encoded bytes differ from UTF-8; otherwise the test would pass without
        // GB18030 being decoded.
        QVERIFY(bytes.toStdString() != fixtures::alipayNew().toUtf8().toStdString());
        const Bill b = readBillData(bytes);
        QCOMPARE(b.source, Source::Alipay);
        QCOMPARE(describeAll(b), QStringList({
                                     "16|2024-03-05|支|25.5|示例面馆|牛肉面|ok",
                                     "17|2024-03-06|收|100|张三|红包|ok",
                                     "18|2024-03-07|支|20|余额宝|收益发放|neutral",
                                     "19|2024-03-08|支|45|示例超市|纸巾|closed",
                                     "20|2024-03-09|支|4|示例地铁|地铁票,单程 早高峰|ok",
                                 }));
        // The tab after the order number is gone. Left in, it would become part of the key by
        // which a trade is recognised again.
        QCOMPARE(b.lines[0].ref, QStringLiteral("2024030500001"));
        QCOMPARE(b.lines[0].method, QStringLiteral("招商银行储蓄卡(0000)"));
        QCOMPARE(b.lines[0].categoryHint, QStringLiteral("餐饮美食"));
    }

    void alipayOldLayout() {
        const Bill b = readBillData(encodeGb18030(fixtures::alipayOld()));
        QCOMPARE(b.source, Source::Alipay);
        QCOMPARE(describeAll(b), QStringList({
                                     "6|2015-01-12|支|32.8|示例书店|小说一本|ok",
                                     "7|2015-01-15|收|50|王五|还钱|ok", // no payment time: the creation time
                                 }));
        QCOMPARE(b.lines[1].ref, QStringLiteral("2015011500002"));
    }

    void wechatCsvAndXlsxReadAlike() {
        QByteArray csv = QByteArrayLiteral("\xEF\xBB\xBF") + fixtures::wechatCsv().toUtf8();
        // One list serves both forms: workbook rows are numbered like lines of text, and the time
        // stored as a date gives the same day as the text. A "/" becomes an empty note, and the
        // fully refunded purchase counts as closed.
        const QStringList expected{
            "15|2024-05-02|支|18|示例餐厅|午餐套餐|ok",
            "16|2024-05-03|收|200|李四||ok",
            "17|2024-05-04|支|50|招商银行(0000)||neutral",
            "18|2024-05-05|支|12|示例水果店|水果|closed",
        };
        const Bill fromCsv = readBillData(csv);
        QCOMPARE(fromCsv.source, Source::WeChat);
        QCOMPARE(describeAll(fromCsv), expected);
        QCOMPARE(fromCsv.lines[0].ref, QStringLiteral("W001"));
        const Bill fromXlsx = readBillData(fixtures::wechatXlsx());
        QCOMPARE(fromXlsx.source, Source::WeChat);
        QCOMPARE(describeAll(fromXlsx), expected);
        QCOMPARE(fromXlsx.lines[3].ref, QStringLiteral("W004"));
    }

    void bankCsvWithSemicolonsAndGb18030() {
        const Bill b = readBillData(encodeGb18030(fixtures::bankCsv()));
        // No payment app's titles match, so the columns are guessed from their names. Positions
        // count from 0; the balance in column 4 is left unmapped.
        QCOMPARE(b.source, Source::GenericCsv);
        QCOMPARE(b.header.size(), 6);
        QCOMPARE(b.map.day, 0);
        QCOMPARE(b.map.income, 2);
        QCOMPARE(b.map.expense, 3);
        QCOMPARE(b.map.note, 1);
        QCOMPARE(b.map.counterparty, 5);
        QCOMPARE(describeAll(b), QStringList({
                                     "4|2024-06-01|收|8000|示例公司|工资|ok",
                                     "5|2024-06-02|支|156.3|示例超市|超市购物|ok",
                                     "6|2024-06-03|支|1000||取现|ok",
                                     "7||支|1||错误的日期|unreadable",
                                 }));
        QVERIFY(b.lines[3].problem.contains(QStringLiteral("第 7 行")));
        // Lines without an order number get stable keys of their own.
        QVERIFY(b.lines[0].ref.startsWith(QStringLiteral("k:")));
        // Reading the same bytes twice gives the same key; without that, importing a file again
        // would book its lines twice.
        QCOMPARE(readBillData(encodeGb18030(fixtures::bankCsv())).lines[1].ref, b.lines[1].ref);

        // Mapped again, the rows after the header are read again from the file's text.
        Bill mapped = b;
        ColumnMap m = b.map;
        std::swap(m.note, m.counterparty);
        applyColumnMap(mapped, m);
        QCOMPARE(describeAll(mapped), QStringList({
                                          "4|2024-06-01|收|8000|工资|示例公司|ok",
                                          "5|2024-06-02|支|156.3|超市购物|示例超市|ok",
                                          "6|2024-06-03|支|1000|取现||ok",
                                          "7||支|1|错误的日期||unreadable",
                                      }));
        QCOMPARE(mapped.lines[3].problem, b.lines[3].problem);
    }

    void genericCsvSignedAmountAndDayForms_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("iso") << "2024-02-03"
                             << "2024-02-03";
        QTest::newRow("slashes") << "2024/2/3"
                                 << "2024-02-03";
        QTest::newRow("with time") << "2024/2/3 08:09:10"
                                   << "2024-02-03";
        QTest::newRow("compact") << "20240203"
                                 << "2024-02-03";
        QTest::newRow("compact with time") << "20240203 080910"
                                           << "2024-02-03";
        // A form with dots isn't guessed at; the line comes out unreadable with no day.
        QTest::newRow("no day") << "03.02.2024"
                                << "";
    }
    void genericCsvSignedAmountAndDayForms() {
        QFETCH(QString, day);
        QFETCH(QString, expected);
        const QString text = QStringLiteral("Date,Amount,Memo\n%1,-12.34,coffee\n").arg(day);
        const Bill b = readBillData(QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8());
        QCOMPARE(b.lines.size(), 1);
        QCOMPARE(b.lines[0].day.toString(Qt::ISODate), expected);
        if (!expected.isEmpty()) {
            // With a single amount column the sign gives the direction: -12.34 becomes an expense
            // of 12.34, and the stored amount has no sign.
            QCOMPARE(b.lines[0].kind, EntryKind::Expense);
            QCOMPARE(b.lines[0].amount, yuan("12.34"));
            QCOMPARE(b.lines[0].note, QStringLiteral("coffee"));
        } else {
            QCOMPARE(b.lines[0].state, LineState::Unreadable);
        }
    }

    void equalLinesOfOneFileStayApart() {
        const Bill b =
            readBillData(QByteArrayLiteral("日期,金额,对方\n2024-01-01,-3.00,咖啡店\n2024-01-01,-3.00,咖啡店\n"));
        QCOMPARE(b.lines.size(), 2);
        // Both rows have the same day, amount and party and no order number, so a key made from
        // the contents alone would be equal and the second coffee would be taken for a repeat.
        QVERIFY(b.lines[0].ref != b.lines[1].ref);
    }

    void qifSectionsSplitsAndTransfers() {
        const Bill b = readBillData(fixtures::qif().toUtf8());
        QCOMPARE(b.source, Source::Qif);
        // A record is numbered by its first line, so both parts of the split show 13. They take
        // their own E text instead of the record's memo. The bracketed account makes the last line
        // neutral, and the investment section adds nothing.
        QCOMPARE(describeAll(b), QStringList({
                                     "2|2024-03-15|支|45|Example Grocer|Weekly shop|ok",
                                     "8|2024-03-16|收|1200|Example Employer||ok",
                                     "13|2024-03-17|支|30|Example Mall|Paper towels|ok",
                                     "13|2024-03-17|支|70|Example Mall|Socks|ok",
                                     "24|2024-03-18|支|500|||neutral",
                                 }));
        // Of the path Food:买菜 the last part is kept as the hint.
        QCOMPARE(b.lines[0].categoryHint, QStringLiteral("买菜"));
        QCOMPARE(b.lines[3].categoryHint, QStringLiteral("服装鞋帽"));
        // The parts share one record, yet need keys of their own, or one of them would be dropped
        // as a repeat.
        QVERIFY(b.lines[2].ref != b.lines[3].ref);
    }

    void qifWithoutEndOfRecordIsRefused() {
        try {
            readBillData(QByteArrayLiteral("!Type:Cash\nD01/02/2024\nT-5\n^\nD01/03/2024\nT-6\n"));
            QFAIL("no error");
        } catch (const ImportError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("第 5 行")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestBillReader)
#include "test_billreader.moc"
