/*
 * Feeds the importer odd, truncated, repeated and oversized input and checks that it either reads
 * the right value or refuses without leaving anything written. Fixture::import runs reading,
 * planning and writing in one call with a given account, while tests that need to alter a plan
 * make it themselves. Workbooks are built by hand from sheet and zipOf, so their headers and cell
 * references can state what no spreadsheet program would write. Memory is measured through Linux's
 * /proc. The preview tests drive a real dialog, with MsgRecorder supplying the answers to its
 * questions.
 */
#include "fixtures.h"
#include "msgrecorder.h"
#include "testdb.h"

#include "exchange/amounttext.h"
#include "exchange/billreader.h"
#include "exchange/exchangeschema.h"
#include "exchange/importer.h"
#include "exchange/importrules.h"
#include "exchange/previewdialog.h"
#include "exchange/textdecode.h"
#include "exchange/xlsxreader.h"

#include "categories/categorystore.h"

#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace exchange;
using store::EntryKind;

namespace {

// Two accounts, so that equal bill lines can be imported once into each. The database must be
// declared before the ids, whose initialisers insert into it.
struct Fixture {
    TestDb t{TestDb::Content::Starting};
    MsgRecorder msgs;
    qint64 bank = t.addAccount(QStringLiteral("招商银行"));
    qint64 card = t.addAccount(QStringLiteral("信用卡"));
    qint64 mum = t.addMember(QStringLiteral("妈妈"));

    // The account is passed explicitly because a plain bank statement names none. Planning happens
    // anew on each call, so a repeated call sees what earlier ones wrote.
    ImportSummary import(const QByteArray& bill, qint64 account) {
        return runImport(t.db(), planImport(t.db(), readBillData(bill), QString(), {}, account));
    }
};

// A bank statement of small lines without order numbers, the same on every card.
QByteArray smallLines() {
    // One income of 0.35 and one expense of 50.00, so an import of this bill adds one row to each
    // entry table.
    return QStringLiteral("交易日期,金额,摘要\n2024-06-01,0.35,利息\n2024-06-02,-50.00,ATM取款\n").toUtf8();
}

QStringList problems(const Bill& b) {
    QStringList out;
    for (const BillLine& l : b.lines)
        if (l.state == LineState::Unreadable)
            out << l.problem;
    return out;
}

// A zip archive of the given parts, deflated; `claimed` overrides the uncompressed size its headers
// state, as a crafted archive may. Parts past 1 MiB get no checksum: they are refused before it counts.
QByteArray zipOf(const QList<std::pair<QByteArray, QByteArray>>& parts, qint64 claimed = -1) {
    // The usual CRC-32 of zip files: it starts with all bits set, works bit by bit without a table
    // and returns the complement.
    auto crc32 = [](const QByteArray& data) {
        // At eight rounds per byte, the 300 MiB part would cost about 2.5 billion rounds, and
        // twice over, since both headers carry the checksum.
        if (data.size() > (1 << 20))
            return quint32(0);
        quint32 c = 0xFFFFFFFF;
        for (char ch : data) {
            c ^= quint8(ch);
            // 0 - (c & 1) wraps to all ones when the lowest bit is set and is 0 otherwise, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
        }
        return ~c;
    };
    QByteArray out, central;
    QDataStream w(&out, QIODevice::WriteOnly), cw(&central, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, while zip fields are little-endian: 0x04034b50 has
    // to come out as the bytes 50 4B 03 04.
    w.setByteOrder(QDataStream::LittleEndian);
    cw.setByteOrder(QDataStream::LittleEndian);
    for (const auto& [name, data] : parts) {
        // qCompress puts a 4-byte length and the 2-byte zlib header before the data, hence 6, and
        // zlib ends with a 4-byte checksum. Zip wants just the deflate stream between them.
        const QByteArray deflated = qCompress(data, 9).mid(6).chopped(4); // raw deflate of zlib's stream
        const quint32 size = claimed < 0 ? quint32(data.size()) : quint32(claimed);
        // Taken before the local header is written, because the central directory has to point at
        // that header's first byte.
        const quint32 offset = quint32(out.size());
        // Local header: 8 is the deflate method and 0x21 the date 1980-01-01, as month 1 shifted
        // by five bits plus day 1. The compressed size is true; only the uncompressed one can be
        // overridden.
        w << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(8) << quint16(0) << quint16(0x21)
          << crc32(data) << quint32(deflated.size()) << size << quint16(name.size()) << quint16(0);
        // writeRawData adds nothing, whereas streaming a QByteArray with << would put its length
        // in front and break the layout.
        w.writeRawData(name.constData(), int(name.size()));
        w.writeRawData(deflated.constData(), int(deflated.size()));
        // The central entry repeats the sizes and checksum of the local header, so a claimed size
        // is stated consistently in both places.
        cw << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(8) << quint16(0)
           << quint16(0x21) << crc32(data) << quint32(deflated.size()) << size << quint16(name.size()) << quint16(0)
           << quint16(0) << quint16(0) << quint16(0) << quint32(0) << offset;
        cw.writeRawData(name.constData(), int(name.size()));
    }
    // Where the central directory begins; it must be read before the directory is appended, as the
    // end record refers to it.
    const quint32 at = quint32(out.size());
    w.writeRawData(central.constData(), int(central.size()));
    w << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(parts.size()) << quint16(parts.size())
      << quint32(central.size()) << at << quint16(0);
    return out;
}

// The process's memory now ("VmRSS") or at its peak since the last resetPeak ("VmHWM"), in MiB.
double residentMiB(const char* field) {
    // The field has to be given with its colon, as in VmRSS:, or the rest of the line would not
    // start with the number. The kernel states kB, so 204800 gives 200. A field that is not found
    // gives 0.
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Writing 5 to clear_refs resets the peak resident size on Linux. If the file cannot be opened,
// the peak still covers the process's whole life.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Wraps rows in the smallest worksheet the tests need; the rows go in unescaped, so callers must
// pass valid XML.
QByteArray sheet(const QByteArray& rows) {
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" + rows + "</sheetData></worksheet>";
}

} // namespace

class TestImportTrust : public QObject {
    Q_OBJECT
private slots:
    void amountTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<qint64>("units"); // ten-thousandths
        QTest::addColumn<int>("fault");
        // Faults travel through the data table as int, so the enum needs no handling of its own as
        // a column type; the test casts in the same way.
        const int ok = int(AmountText::Fault::None), bad = int(AmountText::Fault::Unreadable),
                  decimals = int(AmountText::Fault::TooManyDecimals), range = int(AmountText::Fault::OutOfRange);
        struct Case {
            const char* name;
            const char* text;
            bool comma;
            qint64 units;
            int fault;
        };
        // Units are yuan times 10000, so 12.50 is 125000. The limit sits at 99,999,999.99; one
        // cent more is out of range rather than unreadable. Zeros past the cents are accepted
        // (3.4500), any other third decimal is not. A trailing minus or parentheses negate, but a
        // minus together with parentheses is unreadable. Rows with a fault carry 0 units, which
        // the test does not look at.
        const Case cases[] = {
            {"plain", "12.50", false, 125000, ok},
            {"thousands", "1,234,567.89", false, 12345678900, ok},
            {"bad grouping", "12,50", false, 0, bad},
            {"decimal comma", "12,50", true, 125000, ok},
            {"decimal comma, point groups", "1.234,5", true, 12345000, ok},
            {"full width", "\uFF11\uFF12\uFF0E\uFF15\uFF10", false, 125000, ok},
            {"full-width minus", "\uFF0D8.00", false, -80000, ok},
            {"yen before", "\u00A510.00", false, 100000, ok},
            {"full-width yen and minus", "-\uFFE53", false, -30000, ok},
            {"yuan after", "8元", false, 80000, ok},
            {"CNY", "CNY 5.10", false, 51000, ok},
            {"trailing minus", "50.00-", false, -500000, ok},
            {"parentheses", "(7.25)", false, -72500, ok},
            {"two signs", "-(7.25)", false, 0, bad},
            {"zeros past cents", "3.4500", false, 34500, ok},
            {"third decimal", "12.345", false, 0, decimals},
            {"two points", "12.3.4", false, 0, bad},
            {"letters", "12a", false, 0, bad},
            {"empty", "", false, 0, bad},
            {"limit", "99,999,999.99", false, 999999999900, ok},
            {"past the limit", "100000000.00", false, 0, range},
            {"serial number", "202401010001", false, 0, range},
            {"huge", "922337203685477.58", false, 0, range},
            {"past 64 bits", "99999999999999999999999", false, 0, range},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << QString::fromUtf8(c.text) << c.comma << c.units << c.fault;
    }
    void amountTexts() {
        QFETCH(QString, text);
        QFETCH(bool, comma);
        QFETCH(qint64, units);
        QFETCH(int, fault);
        const AmountText a = readAmountText(text, comma ? DecimalMark::Comma : DecimalMark::Point);
        QCOMPARE(int(a.fault), fault);
        // The value is only meaningful without a fault, so failing rows are checked by their fault
        // alone.
        if (a.ok())
            QCOMPARE(a.value.units(), units);
    }

    void decimalMarkIsTheFilesAndColumnsMeanTheirDirection() {
        // `;` file with cents after commas: 12,50 is twelve and a half, never 1,250.
        Bill b = readBillData(QStringLiteral("日期;金额;摘要\n2024-06-01;-12,50;咖啡\n2024-06-02;1.200,00;工资\n").toUtf8());
        // The amount is kept without its sign; the minus only decides the kind. In the second line
        // the point groups thousands, so 1.200,00 is 1200.
        QCOMPARE(b.lines[0].amount, yuan("12.50"));
        QCOMPARE(b.lines[0].kind, EntryKind::Expense);
        QCOMPARE(b.lines[1].amount, yuan("1200"));
        // A minus in a separate expense column is still an expense.
        b = readBillData(QStringLiteral("日期,收入（+元）,支出（-元）,摘要\n2024-06-01,,-50.00,取现\n2024-06-02,3.00,,息\n")
                             .toUtf8());
        QCOMPARE(b.lines[0].kind, EntryKind::Expense);
        QCOMPARE(b.lines[0].amount, yuan("50"));
        QCOMPARE(b.lines[1].kind, EntryKind::Income);
        // A direction column decides whatever sign the amount has.
        b = readBillData(QStringLiteral("日期,金额,借贷标志,摘要\n2024-06-01,50.00,借,取现\n2024-06-02,-3.00,贷,息\n"
                                        "2024-06-03,1.00,?,怪\n")
                             .toUtf8());
        // 借 means an expense and 贷 an income, so -3.00 marked 贷 becomes an income of 3. A mark
        // that is neither makes the line unreadable instead of falling back to the sign.
        QCOMPARE(b.lines[0].kind, EntryKind::Expense);
        QCOMPARE(b.lines[1].kind, EntryKind::Income);
        QCOMPARE(b.lines[1].amount, yuan("3"));
        QCOMPARE(b.lines[2].state, LineState::Unreadable);
        // A third decimal and an amount past the limit are unreadable lines.
        b = readBillData(QStringLiteral("日期,金额\n2024-06-01,12.345\n2024-06-02,100000000.00\n").toUtf8());
        QCOMPARE(problems(b), QStringList({QStringLiteral("第 2 行：金额“12.345”多于两位小数"),
                                           QStringLiteral("第 3 行：金额超出范围（“100000000.00”）")}));
    }

    void partlyRefundedPaymentLandsAsPaid() {
        // The replacement turns the first payment into one of 10.00 with 2.00 refunded, leaving 8.
        // If the fixture's wording changed, replace would do nothing and the amount check below
        // would fail on 18.
        QString text = fixtures::wechatCsv();
        text.replace(QStringLiteral("¥18.00,零钱,支付成功"), QStringLiteral("¥10.00,零钱,已退款(￥2.00)"));
        const Bill b = readBillData(text.toUtf8());
        QCOMPARE(b.lines[0].state, LineState::Ok);
        QCOMPARE(b.lines[0].amount, yuan("8"));
        QVERIFY(b.lines[0].note.contains(QStringLiteral("已退款2.00")));
        QCOMPARE(b.lines[3].state, LineState::Closed); // fully refunded, as before
    }

    void brokenLastLineIsReportedInEveryLayout_data() {
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<QString>("problem");
        // Keeps the text up to and including the first occurrence of the marker, which therefore
        // has to be present in the fixture.
        auto cut = [](const QString& text, const QString& after) { return text.left(text.indexOf(after) + after.size()); };
        const QString alipay = fixtures::alipayNew();
        QTest::newRow("alipay cut in its last row")
            << encodeGb18030(cut(alipay, QStringLiteral("2024-03-09 08:15:00,交通出行"))) << QStringLiteral("第 20 行");
        // Here the rows themselves are whole and only the closing lines are gone, so the report
        // concerns the bill rather than one row.
        QTest::newRow("alipay without closing lines")
            << encodeGb18030(cut(alipay, QStringLiteral("早高峰,\n"))) << QStringLiteral("账单不完整");
        // Removing the middle columns leaves a last row that is too short. The padding spaces
        // belong to the pattern and must match the fixture exactly.
        QString old = fixtures::alipayOld();
        old.replace(QStringLiteral(",50.00   ,收入      ,交易成功    ,0.00     ,0.00     ,                    ,已收入      ,"),
                    QString());
        QTest::newRow("old alipay short last row") << encodeGb18030(old) << QStringLiteral("第 7 行：列数不足");
        QTest::newRow("wechat cut") << cut(fixtures::wechatCsv(), QStringLiteral("示例水果店,水果")).toUtf8()
                                    << QStringLiteral("第 18 行");
        QTest::newRow("bank short row") << encodeGb18030(fixtures::bankCsv() + QStringLiteral("20240604;话费\n"))
                                        << QStringLiteral("第 8 行：没有金额");
    }
    void brokenLastLineIsReportedInEveryLayout() {
        QFETCH(QByteArray, bill);
        QFETCH(QString, problem);
        Fixture f;
        const ImportPlan plan = planImport(f.t.db(), readBillData(bill));
        // Asks for at least one, since a cut may cost the closing lines as well as the row.
        QVERIFY(unreadableLines(plan) >= 1);
        QCOMPARE(plan.lines.first().skip, SkipReason::Unreadable); // shown first
        QStringList said;
        // Unreadable lines are sorted to the front of the plan, so the first ones are exactly
        // those. Plan order can thus differ from bill order, and plan.bill finds the bill line
        // that belongs to a plan line.
        for (const PlanLine& l : plan.lines.first(unreadableLines(plan)))
            said << plan.bill(l).problem;
        QVERIFY2(said.join(QLatin1Char('\n')).contains(problem), qPrintable(said.join(QLatin1Char('\n'))));
        // The preview asks before it imports the rest; "no" writes nothing.
        ImportPreviewDialog d(f.t.db(), readBillData(bill), QString());
        // Answers no to the question the dialog is about to ask; it must be set before importNow
        // is called.
        f.msgs.answers = {false};
        QVERIFY(!d.importNow());
        QVERIFY(f.msgs.last().startsWith(QStringLiteral("有 %1 行无法读取，仍然导入其余").arg(unreadableLines(plan))));
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")) + f.t.count(QStringLiteral("s_shouru")), 0);
    }

    void equalLinesOfTwoAccountsBothImport() {
        Fixture f;
        QCOMPARE(f.import(smallLines(), f.bank).imported, 2);
        QCOMPARE(f.import(smallLines(), f.card).imported, 2);
        QCOMPARE(f.import(smallLines(), f.card).imported, 0); // but never twice into one
        // One withdrawal per account; the interest lines went to the income table.
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 2);
    }

    void deletedImportImportsAgainAndDuplicatesCanBeForced() {
        Fixture f;
        QCOMPARE(f.import(encodeGb18030(fixtures::alipayNew()), f.bank).imported, 3);
        // Deletes the entries but not the record of what was imported. The next import must still
        // take all three lines, so a remembered line only counts while its entry exists.
        f.t.db().execScript(QStringLiteral("DELETE FROM s_zhichu; DELETE FROM s_shouru"));
        QCOMPARE(f.import(encodeGb18030(fixtures::alipayNew()), f.bank).imported, 3);

        ImportPlan again = planImport(f.t.db(), readBillData(encodeGb18030(fixtures::alipayNew())), {}, {}, f.bank);
        QCOMPARE(summarize(again).imported, 0);
        QVERIFY(again.importAnyway(0));
        QCOMPARE(runImport(f.t.db(), again).imported, 1);
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 3);
    }

    void keysOfEarlierVersionsStillMatch() {
        Fixture f;
        // what an earlier version remembered for the bank statement's 利息 line in this account
        const Bill b = readBillData(smallLines());
        ensureExchangeTables(f.t.db());
        // A real entry is needed for the remembered key to refer to, because keys whose entry is
        // gone no longer block an import.
        const qint64 entry = f.t.addEntry(true, 1, yuan("0.35"), QDate(2024, 6, 1), f.mum, f.bank);
        f.t.db()
            .prepare(QStringLiteral("INSERT INTO x_import_seen (x_source, x_ref, x_table, x_entry) "
                                    "VALUES ('csv', :r, 's_shouru', :e)"))
            .bind(":r", b.lines[0].legacyRef)
            .bind(":e", entry)
            .exec();
        QVERIFY(b.lines[0].legacyRef.startsWith(QStringLiteral("h:")));
        // Of the two lines, the interest is recognised by its old key and only the withdrawal is
        // written.
        QCOMPARE(f.import(smallLines(), f.bank).imported, 1);
    }

    void ruleToADeletedSubCategoryWritesNothingWrong() {
        Fixture f;
        const qint64 parent = f.t.addCategory(false, QStringLiteral("出行"));
        const qint64 metro = f.t.addCategory(false, QStringLiteral("地铁"), parent);
        ensureExchangeTables(f.t.db());
        learnRule(f.t.db(), EntryKind::Expense, QStringLiteral("示例地铁"), QString(), metro);
        categories::deleteSubCategory(f.t.db(), EntryKind::Expense, metro);
        // Deleting the sub-category must take its rule along, or the next bill with 示例地铁 would be
        // filed under an id that no longer exists.
        QCOMPARE(loadRules(f.t.db()).size(), 0);
        QCOMPARE(f.import(encodeGb18030(fixtures::alipayNew()), f.bank).imported, 3);
        QCOMPARE(f.t.db().scalarInt(QStringLiteral(
                     "SELECT COUNT(*) FROM s_zhichu WHERE f_fenleiid NOT IN (SELECT id FROM s_fl_z)")),
                 0);
        // A plan naming a sub-category that is gone is refused before anything is written.
        ImportPlan plan = planImport(f.t.db(), readBillData(smallLines()), {}, {}, f.card);
        // Puts the deleted id into the plan by hand, as a plan made before the deletion would
        // still hold it.
        plan.lines[1].categoryId = metro;
        // A logic_error and not an ImportError: the fault lies with the caller's plan, not with
        // the bill. The two expenses counted below are those of the earlier import.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, runImport(f.t.db(), plan));
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 2);
    }

    void previewChangedDuringAnImportChangesNothing() {
        Fixture f;
        ImportPreviewDialog d(f.t.db(), readBillData(encodeGb18030(fixtures::alipayNew())), QString());
        d.show();
        auto* account = d.findChild<QComboBox*>(QStringLiteral("accountCombo"));
        account->setCurrentIndex(account->findText(QStringLiteral("招商银行")));
        int second = 0;
        QTimer meddle;
        meddle.setSingleShot(true);
        // Runs when events are handled after the start below, so any event handling inside
        // importNow lets it in. It then tries to change the account and to start a second import,
        // by key and by a direct call.
        QObject::connect(&meddle, &QTimer::timeout, [&] {
            QTest::keyClick(account, Qt::Key_Down); // the user picks another account
            QTest::keyClick(&d, Qt::Key_Return);    // and presses 导入 again
            second += d.importNow() ? 1 : 0;
        });
        meddle.start(0);
        QVERIFY(d.importNow());
        QCOMPARE(second, 0);
        // Both expenses sit in the account chosen before the import began, and the total of 2
        // shows they were written once.
        QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM v_zhichu WHERE z_name = '招商银行'")), 2);
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 2);
    }

    void craftedWorkbooksAreRefusedWithinBoundedMemory() {
        const QByteArray sheetPath = "xl/worksheets/sheet1.xml";
        // a plain workbook of this hand-made kind reads
        const QByteArray fine = zipOf({{sheetPath, sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>日期</t></is></c>"
                                                          "<c r=\"C1\"><v>5</v></c></row>")}});
        QBuffer buffer;
        buffer.setData(fine);
        buffer.open(QIODevice::ReadOnly);
        const QList<CsvRecord> rows = readXlsx(&buffer);
        QCOMPARE(rows.size(), 1);
        // The row has cells A1 and C1 only; the reader fills the missing B with an empty string so
        // that columns keep their positions.
        QCOMPARE(rows[0].cells, QStringList({QStringLiteral("日期"), QString(), QStringLiteral("5")}));

        // Column ZZZZZ is number 12,356,630, far beyond XFD, the last column of an Excel sheet at
        // 16,384. Filling the gap before it would make a tiny file produce millions of cells.
        QByteArray far;
        for (int r = 1; r <= 3; ++r)
            far += QStringLiteral("<row r=\"%1\"><c r=\"ZZZZZ%1\"><v>1</v></c></row>").arg(r).toUtf8();
        QByteArray bombZip, lyingZip;
        {
            // The inner block frees these 300 MiB before memory is measured. One archive states
            // the true size, the other claims 1000 bytes, so a check of the header alone would not
            // stop it.
            const QByteArray bomb = sheet(QByteArray(300 << 20, ' ')); // deflates to a few hundred KiB
            bombZip = zipOf({{sheetPath, bomb}});
            lyingZip = zipOf({{sheetPath, bomb}}, 1000);
        }
        // XFD is a permitted column, but filling 16,384 cells in each of 700 rows gives about 11.5
        // million cells, so the total has to be bounded as well.
        const QByteArray manyCells = zipOf({{sheetPath, sheet(QByteArray("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>")
                                                                  .repeated(700))}});
        const QByteArray farRow = zipOf({{sheetPath, sheet("<row r=\"99999999\"><c><v>1</v></c></row>")}});
        const double before = residentMiB("VmRSS:");
        // Comes after the archives are built, since compressing them would otherwise count towards
        // the peak.
        resetPeak();
        for (const QByteArray* bytes : {&std::as_const(bombZip), &std::as_const(lyingZip), &manyCells, &farRow}) {
            try {
                // Has to throw; if it returns, QFAIL ends the test.
                readBillData(*bytes);
                QFAIL("read");
            } catch (const ImportError& e) {
                QVERIFY2(e.message().contains(QStringLiteral("Excel")), qPrintable(e.message()));
            }
        }
        try {
            readBillData(zipOf({{sheetPath, sheet(far)}}));
            QFAIL("read");
        } catch (const ImportError& e) {
            // This one checks the fuller message, so the far columns are known to be refused as
            // too large or damaged.
            QVERIFY2(e.message().contains(QStringLiteral("太大或已损坏")), qPrintable(e.message()));
        }
        const double peak = residentMiB("VmHWM:");
        qInfo("resident memory %.0f MiB before the refusals, at most %.0f MiB during them", before, peak);
        QVERIFY(peak - before < 300); // the stated bound: 256 MiB of one part, never all of a bomb
    }

    // An import counts what it adds to the book's total of magnitudes itself, in one step rather
    // than a trigger per row: afterwards (and after its entries are deleted again) the count is
    // the scanned sum, amounts past 2^32 ten-thousandths included, and every trigger is back, also
    // after an import that was refused halfway.
    void importKeepsTheAmountCountExact() {
        Fixture f;
        // Counts the book's own x_room_ triggers. GLOB takes the underscore literally, while LIKE
        // would let it match any character.
        auto triggers = [&] {
            return f.t.db().scalarInt(
                QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name GLOB 'x_room_*'"));
        };
        const QByteArray bill =
            QStringLiteral("交易日期,金额,摘要\n2024-06-01,0.35,利息\n2024-06-02,-50.00,ATM取款\n"
                           "2024-06-03,-987654.32,购房定金\n2024-06-04,99999999.99,卖房款\n")
                .toUtf8();
        const qint64 before = f.t.scannedMagnitudes();
        QCOMPARE(f.import(bill, f.bank).imported, 4);
        QCOMPARE(f.t.keptMagnitudes(), f.t.scannedMagnitudes());
        // The magnitudes add up whatever their direction: 0.35 + 50.00 + 987654.32 + 99999999.99 =
        // 100987704.66 yuan, times 10000.
        QCOMPARE(f.t.keptMagnitudes() - before, qint64(1'009'877'046'600));
        QCOMPARE(triggers(), 33);
        // These deletions go through the restored triggers, so the next check shows that they
        // count again and not merely that they exist.
        f.t.db().execScript(QStringLiteral("DELETE FROM s_zhichu; DELETE FROM s_shouru"));
        QCOMPARE(f.t.keptMagnitudes(), before);

        // an import that fails on its third line, after the counting began, leaves it all as it was
        f.t.db().execScript(QStringLiteral("DELETE FROM x_import_seen; CREATE TEMP TRIGGER fail BEFORE INSERT ON "
                                           "main.s_zhichu WHEN NEW.s_jine = 9876543200 BEGIN SELECT RAISE(ABORT, "
                                           "'disk I/O error'); END"));
        // 9876543200 is the third line's 987654.32 yuan. By then two lines are written and the
        // triggers are out of the way, so the rollback has to bring back both rows and triggers.
        // The record of seen lines was cleared above, otherwise it could interfere with the
        // repeat.
        QVERIFY_THROWS_EXCEPTION(store::DbError, f.import(bill, f.bank));
        QCOMPARE(triggers(), 33);
        QCOMPARE(f.t.keptMagnitudes(), before);
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")) + f.t.count(QStringLiteral("s_shouru")), 0);
    }

    void importsPastTheBooksRoomAreRefused() {
        Fixture f;
        // the book already holds nearly all a sum of 64 bits can hold
        for (int i = 0; i < 2; ++i)
            f.t.db().execScript(QStringLiteral("INSERT INTO s_zhichu (f_fenleiid, s_jine, s_userid, s_zhanghuid, "
                                               "s_date) VALUES (1, %1, 1, 1, '2024-01-01')")
                                    .arg(4'611'686'018'427'387'903LL));
        // Each stored amount is 2^62 - 1, so the two add up to 2^63 - 2 and leave room for a
        // single unit. The 0.35 of interest alone needs 3500.
        QVERIFY_THROWS_EXCEPTION(store::DbError, f.import(smallLines(), f.bank));
        // The interest is the bill's first line, so an empty income table shows that nothing of it
        // stayed behind.
        QCOMPARE(f.t.count(QStringLiteral("s_shouru")), 0);
    }
};

// The preview dialog and its combo box need a full QApplication, so the variant without a GUI
// would not do here.
QTEST_MAIN(TestImportTrust)
#include "test_importtrust.moc"
