/*
 * Runs the built command-line programs as separate processes and checks their exit status, output
 * and effect on a real database file. A test prepares a temporary database and input files, calls
 * run() one or more times and then queries the tables or looks at the directory. Exit status 2
 * stands for a wrong call and 1 for a failure in the data, the key or the password. Within a test
 * the order of the runs matters, because later runs build on what earlier ones wrote.
 */
#include "fixtures.h"
#include "testdb.h"

#include "exchange/textdecode.h"
#include "exchange/xlsxreader.h"
#include "store/appsettings.h"
#include "store/bookkey.h"
#include "store/startingdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <QTest>

namespace {

// The status is the program's exit code, or -1 if it crashed, so a crash can't be mistaken for an
// expected failure with 1 or 2.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run run(const char* program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QString::fromUtf8(program), args);
    p.write(input);
    // Closing standard input gives the program an end of file, so one that reads a password from
    // it can't wait for more.
    p.closeWriteChannel();
    // After a minute without an end the whole test program is aborted, because the checks that
    // follow would have no result to look at.
    if (!p.waitForFinished(60000))
        qFatal("%s did not finish", program);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Returns the path so that a call can stand where the file name is needed. A short write aborts
// the test program, so no test runs on half a file.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void importDryRunThenCommitThenNothingTwice() {
        TestDb t(TestDb::Content::Starting);
        t.addAccount(QStringLiteral("招商银行"));
        t.addMember(QStringLiteral("妈妈"));
        const QString bill = writeFile(QDir(t.dir()).filePath(QStringLiteral("alipay.csv")),
                                       exchange::encodeGb18030(fixtures::alipayNew()));
        const QStringList base{QStringLiteral("--db"), t.path(), QStringLiteral("--member"), QStringLiteral("妈妈")};

        // Of the five trades, two expenses and one income are to be imported; the neutral and the
        // closed one are skipped. A dry run reports these counts while the table stays empty.
        Run r = run(MXQ_IMPORT, base + QStringList{QStringLiteral("--dry-run"), bill});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("导入 3 行，跳过 2 行")), qPrintable(r.out));
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 0);

        r = run(MXQ_IMPORT, base + QStringList{bill});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("支付宝账单")), qPrintable(r.out));
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 2);
        // No account was named, so both expenses reached 招商银行 through the payment method
        // 招商银行储蓄卡(0000) in the bill. The member comes from the option.
        QCOMPARE(
            t.db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM v_zhichu WHERE z_name='招商银行' AND s_name='妈妈'")),
            2);

        // The same file again: the three booked trades are recognised by their keys and join the
        // two skipped ones, 3 + 2 = 5, and the expense count stays at 2.
        r = run(MXQ_IMPORT, base + QStringList{bill});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("导入 0 行，跳过 5 行")), qPrintable(r.out));
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 2);
    }

    void importFailuresExitNonZero() {
        TestDb t(TestDb::Content::Starting);
        const QString bill = writeFile(QDir(t.dir()).filePath(QStringLiteral("b.qif")), fixtures::qif().toUtf8());
        // An account name missing from the database is a wrong call, so the status is 2, and the
        // message repeats the name.
        Run r = run(MXQ_IMPORT,
                    {QStringLiteral("--db"), t.path(), QStringLiteral("--account"), QStringLiteral("没有"), bill});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains(QStringLiteral("没有名为“没有”的账户")));

        const QString broken = writeFile(QDir(t.dir()).filePath(QStringLiteral("broken.qif")),
                                         QByteArrayLiteral("!Type:Bank\nD1/2/2024\nT-1\n"));
        r = run(MXQ_IMPORT, {QStringLiteral("--db"), t.path(), broken});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("第 2 行")), qPrintable(r.err));

        // Without --db the program stops and doesn't pick a database by itself. The count after it
        // shows that none of the three runs booked an expense.
        r = run(MXQ_IMPORT, {bill});
        QCOMPARE(r.status, 2);
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 0);
    }

    void unreadableLinesWriteNothingUnlessSkipped() {
        TestDb t(TestDb::Content::Starting);
        const QString bill = writeFile(QDir(t.dir()).filePath(QStringLiteral("bank.csv")),
                                       QStringLiteral("交易日期,发生额,用途\n2024-06-01,-5.00,早餐\n2024-06-02,12.345,怪\n"
                                                      "2024-06-03,-7.00,午餐\n")
                                           .toUtf8());
        const QStringList base{QStringLiteral("--db"), t.path()};
        // One unreadable line holds back the whole file, so the two good ones aren't booked
        // either. The list still goes to standard output, while the reason goes to standard error.
        Run r = run(MXQ_IMPORT, base + QStringList{QStringLiteral("--list"), bill});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("第 3 行：金额“12.345”多于两位小数")), qPrintable(r.err));
        QCOMPARE(r.out.count(QLatin1Char('\n')), 4); // the title and every line
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 0);

        // With the option the bad line is left out and the two good expenses, 5.00 and 7.00, are
        // booked.
        r = run(MXQ_IMPORT, base + QStringList{QStringLiteral("--skip-unreadable"), bill});
        QCOMPARE(r.status, 0);
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 2);

        // A CSV whose titles say nothing is mapped on the command line with the preview's names.
        const QString odd = writeFile(QDir(t.dir()).filePath(QStringLiteral("odd.csv")),
                                      QStringLiteral("当天,钱数,方向\n2024-07-01,9.00,支\n").toUtf8());
        // Each pair gives the field first and the file's title second. The amount has no sign, so
        // the direction comes from the third column.
        r = run(MXQ_IMPORT, base + QStringList{QStringLiteral("--column"), QStringLiteral("日期=当天"),
                                               QStringLiteral("--column"), QStringLiteral("金额=钱数"),
                                               QStringLiteral("--column"), QStringLiteral("收支=方向"), odd});
        QCOMPARE(r.status, 0);
        // Amounts are stored as whole numbers of a ten-thousandth of a yuan: 9.00 becomes 90000.
        QCOMPARE(t.db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM s_zhichu WHERE s_jine = 90000")), 1);
        // A title that the file doesn't have is an error of the call, not a column left empty.
        r = run(MXQ_IMPORT, base + QStringList{QStringLiteral("--column"), QStringLiteral("日期=没有"), odd});
        QCOMPARE(r.status, 2);
    }

    void wrongArgumentsExitTwo() {
        TestDb t(TestDb::Content::Starting);
        for (const char* program : {MXQ_IMPORT, MXQ_EXPORT}) {
            const Run r = run(program, {QStringLiteral("--bogus")});
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.contains(QStringLiteral("参数错误")), qPrintable(r.err));
        }
        const QString xls = QDir(t.dir()).filePath(QStringLiteral("out.xls"));
        // An unsupported file ending is refused as a wrong call, and no file is created at that
        // path.
        const Run r = run(MXQ_EXPORT, {QStringLiteral("--db"), t.path(), xls});
        QCOMPARE(r.status, 2);
        QVERIFY(!QFile::exists(xls));
    }

    void keyComesFromTheSettingsBesideTheDatabase() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("mxq.dll"));
        // The settings file has to lie in the same directory as the database, since nothing on the
        // command line tells the program which key to use.
        writeFile(dir.filePath(QStringLiteral("sys_set.ini")),
                  QByteArrayLiteral("[Program]\nDatabasePassword=other key\n"));
        store::createStartingDatabase(db, QStringLiteral("other key"));
        const QString bill = writeFile(dir.filePath(QStringLiteral("b.qif")), fixtures::qif().toUtf8());
        Run r = run(MXQ_IMPORT, {QStringLiteral("--db"), db, bill});
        QCOMPARE(r.status, 0);
        // The QIF gives five lines; the transfer to the savings account is neutral and skipped,
        // which leaves four. Reading them into this database shows that the key was found.
        QVERIFY2(r.out.contains(QStringLiteral("导入 4 行")), qPrintable(r.out));
        // The database is unchanged and just the setting differs now, so the failure must come
        // from the key. It counts as a failure with 1, not as a wrong call.
        writeFile(dir.filePath(QStringLiteral("sys_set.ini")),
                  QByteArrayLiteral("[Program]\nDatabasePassword=wrong\n"));
        r = run(MXQ_EXPORT, {QStringLiteral("--db"), db, dir.filePath(QStringLiteral("x.csv"))});
        QCOMPARE(r.status, 1);
    }

    // mxq-init makes a protected book; the tools open it only with the password on standard input.
    void bookPasswordOnStandardInput() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("mxq.dll"));
        const QString password = QStringLiteral("家里的 password");
        // The password is refused before anything is created, so no database is left behind.
        Run r = run(MXQ_INIT, {QStringLiteral("--password-stdin"), db}, "short\n");
        QCOMPARE(r.status, 1);
        QVERIFY(!QFile::exists(db));
        // The line ends with CR and LF here, and with LF alone further down. Opening the book with
        // the bare password afterwards shows that neither character became part of it.
        r = run(MXQ_INIT, {QStringLiteral("--password-stdin"), db}, password.toUtf8() + "\r\n");
        QCOMPARE(r.status, 0);
        const store::Settings settings(dir.filePath(QStringLiteral("sys_set.ini")));
        QVERIFY(store::appsettings::bookProtected(settings));
        QVERIFY(store::bookkey::openWithPassword(db, password));

        const QString csv = dir.filePath(QStringLiteral("x.csv"));
        const QStringList args{QStringLiteral("--db"), db, QStringLiteral("--what"), QStringLiteral("accounts"), csv};
        // Without the option the program doesn't wait for input; it fails and names the option the
        // user needs.
        r = run(MXQ_EXPORT, args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("--password-stdin")), qPrintable(r.err));
        r = run(MXQ_EXPORT, QStringList{QStringLiteral("--password-stdin")} + args, "wrong password\n");
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("数据密码错误")), qPrintable(r.err));
        // Checked after both failed attempts: the output file is not created until the book has
        // been opened.
        QVERIFY(!QFile::exists(csv));
        r = run(MXQ_EXPORT, QStringList{QStringLiteral("--password-stdin")} + args, password.toUtf8() + "\n");
        QCOMPARE(r.status, 0);
        QVERIFY(QFile::exists(csv));
    }

    void exportWritesTheChosenPartAndRange() {
        TestDb t(TestDb::Content::Starting);
        // The first entry falls on the first day of the range and must be included; the second is
        // one day past the end and must not be.
        t.addEntry(false, 20, yuan("9.99"), QDate(2024, 3, 1));
        t.addEntry(false, 20, yuan("5"), QDate(2024, 4, 1));
        const QString out = QDir(t.dir()).filePath(QStringLiteral("out.xlsx"));
        Run r = run(MXQ_EXPORT, {QStringLiteral("--db"), t.path(), QStringLiteral("--what"), QStringLiteral("entries"),
                                 QStringLiteral("--from"), QStringLiteral("2024-03-01"), QStringLiteral("--to"),
                                 QStringLiteral("2024-03-31"), out});
        QCOMPARE(r.status, 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto rows = exchange::readXlsx(&f, 1);
        // The title row and one entry. The amount is compared as text, and value() gives an empty
        // string if the row is shorter, so a missing cell fails the check and doesn't crash.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].cells.value(3), QStringLiteral("9.99"));

        // An unknown part, and below it a day that isn't in year-month-day form, are both wrong
        // calls with status 2.
        r = run(MXQ_EXPORT,
                {QStringLiteral("--db"), t.path(), QStringLiteral("--what"), QStringLiteral("nonsense"), out});
        QCOMPARE(r.status, 2);
        r = run(MXQ_EXPORT,
                {QStringLiteral("--db"), t.path(), QStringLiteral("--from"), QStringLiteral("1.3.2024"), out});
        QCOMPARE(r.status, 2);
    }

    // A card statement after the Alipay bill paid from it: the payments both describe are listed and
    // skipped, or imported with --keep-possible-duplicates.
    void possibleDuplicatesAreSkippedListedOrKept() {
        TestDb t(TestDb::Content::Starting);
        t.addAccount(QStringLiteral("招商银行"));
        const QString alipay = writeFile(QDir(t.dir()).filePath(QStringLiteral("alipay.csv")),
                                         exchange::encodeGb18030(fixtures::monthAlipay()));
        const QString card = writeFile(QDir(t.dir()).filePath(QStringLiteral("card.csv")),
                                       exchange::encodeGb18030(fixtures::monthCard()));
        const QStringList base{QStringLiteral("--db"), t.path(), QStringLiteral("--account"), QStringLiteral("招商银行")};
        QCOMPARE(run(MXQ_IMPORT, base + QStringList{alipay}).status, 0);
        // The three payments of the Alipay bill. The statement imported next is compared with
        // these.
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 3);

        Run r = run(MXQ_IMPORT, base + QStringList{QStringLiteral("--list"), card});
        QCOMPARE(r.status, 0);
        // The statement has nine lines, 6 + 3. The three that match Alipay payments are listed
        // with their reason and counted as skipped.
        QCOMPARE(r.out.count(QStringLiteral("可能重复：可能与支付宝账单中的同一笔重复")), 3);
        QVERIFY2(r.out.contains(QStringLiteral("导入 6 行，跳过 3 行（可能重复 3 行）")), qPrintable(r.out));
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 3 + 2); // 余额宝 and 信用卡 without a move rule: as today

        // Goes back to the three Alipay expenses, with ids 1 to 3. Otherwise the six lines just
        // imported would be recognised by their keys and the next run couldn't import all nine.
        t.db().execScript(QStringLiteral("DELETE FROM s_zhichu WHERE id > 3; DELETE FROM s_shouru"));
        r = run(MXQ_IMPORT, base + QStringList{QStringLiteral("--keep-possible-duplicates"), card});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("导入 9 行，跳过 0 行")), qPrintable(r.out));
        // All five expenses of the statement are added now: the two from before and the three
        // possible duplicates, so those payments are booked twice, as asked.
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 3 + 5);
    }

    // Stopped while it writes the workbook, mxq-export leaves the old file as it was and nothing else.
    void stoppedExportLeavesNoFile() {
        TestDb t(TestDb::Content::Starting);
        // Inserted with one SQL statement because 300,000 single inserts would take too long. The
        // number is meant to keep the export busy long enough to be stopped halfway.
        t.db().execScript(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
            "INSERT INTO s_zhichu (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
            "SELECT 20, 10000, 1, '批量', 1, '2024-01-01' FROM n"));
        // A directory of its own, apart from the database's, so its listing shows what the export
        // left there and nothing else.
        QTemporaryDir out;
        const QString book = writeFile(out.filePath(QStringLiteral("book.xlsx")), "old");
        QProcess p;
        p.start(QString::fromUtf8(MXQ_EXPORT), {QStringLiteral("--db"), t.path(), book});
        QVERIFY(p.waitForStarted());
        // Stopped once its new file exists and the rows are being written.
        const auto entries = [&] { return QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); };
        // Ends on a second file or on the end of the process, so an export that finishes early
        // doesn't use up the 30 seconds. The next check then tells the two cases apart; without it
        // the test could pass with nothing interrupted.
        QTRY_VERIFY_WITH_TIMEOUT(entries().size() > 1 || p.state() == QProcess::NotRunning, 30000);
        QVERIFY2(p.state() == QProcess::Running, "the export ended before it could be stopped");
        QTest::qWait(300);
        p.terminate();
        QVERIFY(p.waitForFinished(30000));
        // The program handles the signal and ends by itself with 128 + 15 = 143, the usual shell
        // convention; that gives it the chance to clean up.
        QCOMPARE(p.exitCode(), 128 + SIGTERM);
        // The new file is gone, and the old one still has its three bytes, "old". The export
        // therefore writes beside the target and replaces it just when it has succeeded.
        QCOMPARE(entries(), QStringList({"book.xlsx"}));
        QCOMPARE(QFileInfo(book).size(), 3);
    }

    void helpExplainsEveryOptionInBothLanguages_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("import") << QString::fromUtf8(MXQ_IMPORT)
                                << QStringList{"--db", "--account", "--member", "--dry-run"};
        QTest::newRow("export") << QString::fromUtf8(MXQ_EXPORT) << QStringList{"--db", "--what", "--from", "--to"};
    }
    void helpExplainsEveryOptionInBothLanguages() {
        QFETCH(QString, program);
        QFETCH(QStringList, options);
        const Run r = run(program.toUtf8().constData(), {QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        for (const QString& o : options) {
            // The option has to start a line after two blanks, so a mention inside another
            // option's text doesn't count.
            const int at = r.out.indexOf(QStringLiteral("\n  ") + o);
            QVERIFY2(at >= 0, qPrintable(o));
            const int next = r.out.indexOf(QStringLiteral("\n  -"), at + 1);
            // Cuts out the text of this one option, up to the next option line or to the end of
            // the output for the last one. Without the cut, a translation further down would
            // satisfy the check for an option that has none.
            const QString text = r.out.mid(at, next < 0 ? -1 : next - at);
            QVERIFY2(text.contains(QStringLiteral(" / ")), qPrintable(text)); // 中文 / English
        }
    }
};

// Runs without a window system. The generated moc file is included below because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
