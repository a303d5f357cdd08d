/*
 * Checks the exports end to end against a small real database: entries go in through a fixture,
 * come out through a sink or through a page's own actions, and the written file is parsed again
 * and compared cell by cell. One fixture with fixed dates and amounts feeds the tests that need a
 * database, so counts, sums and row order can be worked out by hand. A sink is filled by
 * exportBook and then completed with finish(), and the files are read only after that. Other tests
 * break the run on purpose, by cancelling, a failing query, a failing sink or a full device, and
 * look at what is left on disk or what message comes out.
 */
#include "msgrecorder.h"
#include "testdb.h"

#include "bookkeeping/entrypage.h"
#include "bookkeeping/register.h"
#include "exchange/bookexport.h"
#include "exchange/csvreader.h"
#include "exchange/filechooser.h"
#include "exchange/gridexport.h"
#include "exchange/listactions.h"
#include "exchange/tablesink.h"
#include "exchange/textdecode.h"
#include "exchange/xlsxbook.h"
#include "exchange/xlsxreader.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/datefield.h"
#include "ui/listpage.h"
#include "ui/pageregistry.h"
#include "ui/searchbar.h"
#include "ui/toolbar.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QFileInfo>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>
#include <memory>
#include <thread>

#ifndef SQLITE_HAS_CODEC
// Has to be settled before sqlite3.h is included, because a header only sees macros that are
// already defined. The guard keeps a value given by the build from being redefined.
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

using namespace exchange;

namespace {

// Stands in for the current day, so results don't depend on when the tests run. It is also the
// date of the fixture's latest expense and the end of the search ranges, so that entry tests the
// upper bound.
const QDate Today(2026, 3, 15);

// A written table read back: its rows of text, the title row first.
QList<QStringList> readBack(const QString& path, int sheet = 0) {
    // A failure here ends the whole test program through qFatal, since QTest's checking macros
    // return nothing and can't be used in a function that returns a value.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<CsvRecord> records;
    // The sheet number matters for workbooks only. A CSV file holds one table, so callers pass the
    // path of the table they want instead.
    if (isXlsxPath(path)) {
        records = readXlsx(&f, sheet);
    } else {
        const QByteArray bytes = f.readAll();
        // The mark is required, not just tolerated: every CSV read through this helper is checked
        // for it.
        if (!bytes.startsWith("\xEF\xBB\xBF"))
            qFatal("no byte order mark in %s", qPrintable(path));
        records = readCsv(decodeText(bytes), QLatin1Char(','));
    }
    QList<QStringList> rows;
    for (const CsvRecord& r : records)
        rows << r.cells;
    return rows;
}

// A day cell of either file: yyyy-MM-dd text in CSV, a day number in the workbook.
QString dayOf(const QString& cell) {
    bool number = false;
    const int n = cell.toInt(&number);
    // Day 0 is taken as 30 December 1899, which fits days from 1 March 1900 on: 46096 gives
    // 2026-03-15. Text such as "2026-03-15" isn't an integer, so it is returned unchanged.
    return number ? store::dayText(QDate(1899, 12, 30).addDays(n)) : cell;
}

store::Money sumOf(const QList<QStringList>& rows, int column) {
    // Starts at row 1 to pass over the titles. The parse result is dereferenced without a test, so
    // each cell of the column must hold an amount.
    store::Money sum;
    for (int r = 1; r < rows.size(); ++r)
        sum += *store::Money::parse(rows[r].value(column));
    return sum;
}

// Members are initialised in the order they are declared, so the database must come first and a
// parent category before its child: food before lunch, work before salary. Tests rely on the exact
// rows here: three expenses, one income, one transfer and one account.
struct Fixture {
    TestDb t;
    QTemporaryDir out;
    qint64 dad = t.addMember(QStringLiteral("爸爸"));
    qint64 cash = t.addAccount(QStringLiteral("现金"), yuan("100"));
    qint64 food = t.addCategory(false, QStringLiteral("餐饮"));
    qint64 lunch = t.addCategory(false, QStringLiteral("午餐"), food);
    qint64 work = t.addCategory(true, QStringLiteral("工资收入"));
    qint64 salary = t.addCategory(true, QStringLiteral("工资"), work);

    Fixture() {
        // The clock is shared by the whole process, so the destructor sets it back to a null date
        // and the next test doesn't inherit this day.
        store::Clock::setToday(Today);
        // The comma and the quotes in the note are there to make the CSV writer quote and escape
        // the field.
        t.addEntry(false, lunch, yuan("12.34"), QDate(2026, 3, 1), dad, cash, QStringLiteral("面条, \"大碗\""));
        t.addEntry(false, lunch, yuan("0.5"), QDate(2026, 3, 15), dad, cash, QStringLiteral("糖"));
        // Serves two purposes: its four decimals show whether an amount is rounded on the way out,
        // and its date in the previous year falls outside the ranges that start in 2026.
        t.addEntry(false, lunch, yuan("1000.0049"), QDate(2025, 12, 31), dad, cash);
        t.addEntry(true, salary, yuan("8000"), QDate(2026, 3, 10), dad, cash, QStringLiteral("三月"));
        // Dated inside the range that rangeLimitsDatedTablesOnly exports. Both account columns
        // hold 1, and the balance expected there has no term for this transfer.
        t.db().execScript(QStringLiteral("INSERT INTO s_zhanghuzz (other, zxmoney, zdate, zh1, zh2) "
                                         "VALUES ('存钱', 2000000, '2026-03-02', 1, 1)"));
    }
    ~Fixture() { store::Clock::setToday(QDate()); }
    QString file(const char* name) const { return out.filePath(QString::fromUtf8(name)); }
};

} // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data only fills the table
// that the slot of the same name reads with QFETCH, once per row.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void bookReadsBackFromBothFormats_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "账本.xlsx";
        QTest::newRow("csv") << "账本.csv";
    }
    void bookReadsBackFromBothFormats() {
        QFETCH(QString, name);
        Fixture f;
        const QString path = f.out.filePath(name);
        auto sink = openSink(path);
        // The return value counts entries over both tables, one income and three expenses, without
        // title rows.
        QCOMPARE(exportBook(f.t.db(), BookPart::Entries, {}, *sink), 4);
        sink->finish();
        const bool xlsx = isXlsxPath(path);
        if (xlsx) {
            QFile book(path);
            QVERIFY(book.open(QIODevice::ReadOnly));
            QCOMPARE(xlsxSheetNames(&book), QStringList({"收入", "支出"}));
        }
        const QList<QStringList> income = readBack(path, 0);
        // A CSV export of several tables puts the first one in the chosen file and the next in a
        // file with the table's name added: 账本.csv holds the income, 账本-支出.csv the expenses.
        const QList<QStringList> expense = xlsx ? readBack(path, 1) : readBack(f.file("账本-支出.csv"));
        QCOMPARE(expense.first(), QStringList({"日期", "大类", "小类", "金额", "付款人", "账户", "备注"}));
        QCOMPARE(income.size(), 2);
        QCOMPARE(expense.size(), 4);
        QCOMPARE(dayOf(expense[1][0]), QStringLiteral("2025-12-31")); // oldest first
        // Row 2 is the entry of 1 March, after the titles and the entry of 2025. It was booked
        // under the child category only, so the parent's name must have been looked up for the
        // export.
        QCOMPARE(expense[2].mid(1, 2), QStringList({"餐饮", "午餐"}));
        QCOMPARE(expense[2][6], QStringLiteral("面条, \"大碗\""));
        QCOMPARE(*store::Money::parse(expense[3][3]), yuan("0.5"));
        // The CSV writes cents; the workbook keeps the amount and shows two decimals.
        QCOMPARE(sumOf(expense, 3), xlsx ? yuan("1012.8449") : yuan("1012.84"));
        QCOMPARE(sumOf(income, 3), yuan("8000"));
    }

    void rangeLimitsDatedTablesOnly() {
        Fixture f;
        const QString path = f.file("range.xlsx");
        auto sink = openSink(path);
        // The first day of the range counts as inside it: the expense of 1 March is expected
        // below, while those of 31 December and 15 March are not.
        exportBook(f.t.db(), BookPart::All, {QDate(2026, 3, 1), QDate(2026, 3, 10)}, *sink);
        sink->finish();
        QFile book(path);
        QVERIFY(book.open(QIODevice::ReadOnly));
        const QStringList sheets = xlsxSheetNames(&book);
        // The order is part of the check. The indexes used below depend on it, and so does
        // failedMultiFileExportKeepsTheOldFiles, which breaks the export at the fourth table, 借出.
        QCOMPARE(sheets, QStringList({"收入", "支出", "转账", "借出", "借入", "借出还款", "借入还款", "账户", "预算",
                                      "收入计划", "支出计划"}));
        QCOMPARE(readBack(path, 1).size(), 2); // only the expense of 1 March
        // The title row and the transfer of 2 March.
        QCOMPARE(readBack(path, 2).size(), 2);
        // Accounts are written whole, with their balances brought up to date first.
        const QList<QStringList> accounts = readBack(path, sheets.indexOf(QStringLiteral("账户")));
        QCOMPARE(accounts.size(), 2);
        // Works out to 7087.1551. All three expenses are subtracted, also the two outside the
        // range, because a balance covers the account's whole history.
        QCOMPARE(*store::Money::parse(accounts[1][7]), yuan("100") + yuan("8000") - yuan("1012.8449"));
    }

    void expensePageExportsItsCurrentSearch_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "支出.xlsx";
        QTest::newRow("csv") << "支出.csv";
    }
    void expensePageExportsItsCurrentSearch() {
        QFETCH(QString, name);
        Fixture f;
        MsgRecorder msgs;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        bookkeeping::TF_zhichu page(ctx, nullptr);
        page.resize(815, 560);
        page.show();
        addExportButton(&page, page, ctx);
        auto* bar = page.findChild<ui::SearchBar*>(QStringLiteral("sPanel4"));
        // Leaves out the expense of 31 December 2025, so two of the three remain and an export
        // that ignored the search would show up as a third row.
        bar->setRange(QDate(2026, 1, 1), Today);
        bar->searchButton()->click();
        auto* grid = page.findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        QCOMPARE(grid->rowCount(), 2);
        // The user moved the note column to the front.
        QHeaderView* header = grid->view()->horizontalHeader();
        // moveSection takes positions on screen, not column numbers, so column 6 is first
        // translated with visualIndex. The export is expected to follow the order on screen.
        header->moveSection(header->visualIndex(6), 0);

        const QString path = f.out.filePath(name);
        QStringList captions;
        // Replaces the file dialog, which would otherwise wait for a user, and records the caption
        // it was asked to show.
        ctx.outside.chooseFile = [&](const QString& caption) {
            captions << caption;
            return path;
        };
        page.findChild<QAction*>(QStringLiteral("exportListAction"))->trigger();
        QCOMPARE(captions, QStringList({"导出当前列表"}));
        QCOMPARE(msgs.last(), QStringLiteral("已导出 2 行到“%1”。").arg(path));

        const QList<QStringList> rows = readBack(path);
        QCOMPARE(rows.first(), QStringList({"备注", "编号", "日期", "分类", "金额", "付款人", "账户"}));
        QCOMPARE(rows.size(), 3);
        // The list runs newest first, so the entry of 15 March leads, the reverse of the book
        // export's order.
        QCOMPARE(rows[1][0], QStringLiteral("糖"));
        QCOMPARE(rows[1][1], QStringLiteral("1")); // running numbers, not ids
        QCOMPARE(rows[2][1], QStringLiteral("2"));
        QCOMPARE(dayOf(rows[1][2]), QStringLiteral("2026-03-15"));
        // The amount is column 4 in the file but column 3 in the grid's own numbering, which
        // moving the note to the front didn't change. Both sides come to 12.84.
        QCOMPARE(sumOf(rows, 4).toTotal(), grid->footerText(3)); // the page's own total
    }

    // The rows are read on a second thread: stopping the export or a failure of the engine there
    // ends it at once, with the reason, and leaves no workbook behind.
    void stoppedOrFailedExportLeavesNoFile() {
        Fixture f;
        // Adds 12000 expenses in one statement, enough for the export to pass the 5000 rows at
        // which the callback below refuses to go on.
        f.t.db().execScript(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
            "INSERT INTO s_zhichu (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
            "SELECT %1, 10000, %2, '批量', %3, '2026-01-01' FROM n")
                                .arg(f.lunch)
                                .arg(f.dad)
                                .arg(f.cash));
        const QString stopped = f.file("stopped.xlsx");
        {
            // The inner scope closes the file, and so flushes its three bytes, before the export
            // works on the same path.
            QFile old(stopped);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        {
            // The sink is destroyed at the end of this scope without finish(), which is how an
            // export is abandoned. The folder is listed only after that.
            auto sink = openSink(stopped);
            int asked = 0;
            QVERIFY_THROWS_EXCEPTION(ExportCancelled, exportBook(f.t.db(), BookPart::All, {}, *sink, [&](qint64 rows, qint64) {
                ++asked;
                return rows < 5000;
            }));
            // One call means that the first report already stood at 5000 rows or more, and that
            // nothing was asked again after the refusal.
            QCOMPARE(asked, 1);
        }
        // Makes reading the expenses fail inside the database engine. The error has to surface
        // from exportBook on this thread as the same DbError type.
        f.t.db().execScript(QStringLiteral("DROP VIEW v_zhichu"));
        const QString failed = f.file("failed.xlsx");
        {
            auto sink = openSink(failed);
            QVERIFY_THROWS_EXCEPTION(store::DbError, exportBook(f.t.db(), BookPart::Entries, {}, *sink));
        }
        // Besides the missing failed.xlsx, this shows that no temporary file or folder remains
        // from either attempt.
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"stopped.xlsx"}));
        QCOMPARE(QFileInfo(stopped).size(), 3); // the old file, as it was
        // the database is free again: the same connection answers on this thread
        QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM s_zhichu")), qint64(12003));
    }

    // A multi-file CSV export replaces the old files only when every table is written: a failure
    // while writing a later table, or while renaming one over its old file, leaves each old file as
    // it was and none of the new ones (earlier tables included).
    void failedMultiFileExportKeepsTheOldFiles_data() {
        QTest::addColumn<bool>("failWhileRenaming");
        QTest::newRow("while writing") << false;
        QTest::newRow("while renaming") << true;
    }
    void failedMultiFileExportKeepsTheOldFiles() {
        QFETCH(bool, failWhileRenaming);
        Fixture f;
        // Takes a picture of the folder by name and content, so a changed file, a lost one and a
        // leftover temporary one each make the comparison fail. A folder can't be opened as a file
        // and is recorded with a marker.
        const auto fileContents = [&] {
            QMap<QString, QByteArray> all;
            for (const QString& name : QDir(f.out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile file(f.out.filePath(name));
                all[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
            }
            return all;
        };
        // Each old file holds its own name, so files swapped with one another would be noticed
        // too.
        for (const char* name : {"账本.csv", "账本-支出.csv"}) {
            QFile old(f.file(name));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray("old ") + name);
        }
        if (failWhileRenaming) // a folder where the fourth table goes: its rename fails
            QVERIFY(QDir(f.out.path()).mkdir(QStringLiteral("账本-借出.csv")));
        const auto before = fileContents();

        // Fails as the disk would, at the fourth table, after three tables' files were written.
        struct FailingSink : TableSink {
            // Owned by the wrapper, so destroying the wrapper after the failure also destroys the
            // real sink, unfinished.
            std::unique_ptr<TableSink> real;
            int sheets = 0;
            void beginSheet(const QString& name, const QList<ExportColumn>& columns) override {
                // Throws before passing the call on, so the real sink has received exactly three
                // tables at that point.
                if (++sheets == 4)
                    throw ExportError(QStringLiteral("磁盘已满"));
                real->beginSheet(name, columns);
            }
            void addRow(const QList<Cell>& cells) override { real->addRow(cells); }
            void finish() override { real->finish(); }
        };
        {
            std::unique_ptr<TableSink> sink = openSink(f.file("账本.csv"));
            // When renaming is to fail, the real sink is used as it is and the folder made above
            // causes the error.
            if (!failWhileRenaming) {
                auto failing = std::make_unique<FailingSink>();
                failing->real = std::move(sink);
                sink = std::move(failing);
            }
            // Both calls are inside the check because the FailingSink throws out of exportBook,
            // whereas the other case may get as far as finish().
            QVERIFY_THROWS_EXCEPTION(ExportError, {
                exportBook(f.t.db(), BookPart::All, {}, *sink);
                sink->finish();
            });
        }
        // Compared once the sink is gone, so whatever its destructor does to the files is
        // included.
        QCOMPARE(fileContents(), before);
    }

    // The reading thread has a connection of its own: every statement that runs on the caller's
    // connection runs on the caller's thread, and the rows are all there.
    void theReaderUsesItsOwnConnection() {
        Fixture f;
        // The caller's id is taken when the object is created, so it must be created on the test's
        // own thread. The counters are atomic because the trace callback could run on another
        // thread at the same time.
        struct Seen {
            std::thread::id caller = std::this_thread::get_id();
            std::atomic<int> elsewhere{0};
            std::atomic<int> here{0};
        } seen;
        // The trace belongs to this one connection, so statements run on a different connection
        // aren't counted at all.
        sqlite3_trace_v2(
            f.t.db().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* c, void*, void*) {
                auto* s = static_cast<Seen*>(c);
                ++(std::this_thread::get_id() == s->caller ? s->here : s->elsewhere);
                return 0;
            },
            &seen);
        auto sink = openSink(f.file("book.xlsx"));
        QCOMPARE(exportBook(f.t.db(), BookPart::Entries, {}, *sink), 4);
        sink->finish();
        // The trace must be removed before the function ends: seen is destroyed before the
        // fixture, and a statement run while the database closes would otherwise write through a
        // dangling pointer.
        sqlite3_trace_v2(f.t.db().handle(), 0, nullptr, nullptr);
        QCOMPARE(seen.elsewhere.load(), 0);
    }

    // While the whole book is exported from a page, clicks on the main window's navigation and
    // its close button reach nothing: the page stays, the export ends cleanly with its file.
    void navigationWaitsForTheExport() {
        Fixture f;
        // The export has to last long enough for the timer below to fire during it; with only the
        // fixture's few rows it might be over before the first click.
        f.t.db().execScript(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
            "INSERT INTO s_zhichu (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
            "SELECT %1, 10000, %2, '批量', %3, '2026-01-01' FROM n").arg(f.lunch).arg(f.dad).arg(f.cash));
        MsgRecorder msgs;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        QMainWindow main;
        auto* host = new QWidget;
        auto* layout = new QVBoxLayout(host);
        auto* nav = new QPushButton(QStringLiteral("我的主页"));
        layout->addWidget(nav);
        auto* expensePage = new bookkeeping::TF_zhichu(ctx, nullptr);
        // A QPointer becomes null when its widget is deleted, so the check after the export can
        // tell whether the page survived without touching freed memory.
        QPointer<QWidget> page = expensePage;
        layout->addWidget(page);
        main.setCentralWidget(host);
        int navigated = 0;
        // Deleting the page is what makes a click dangerous here: if one got through, the export's
        // own page would vanish while its action is still running.
        QObject::connect(nav, &QPushButton::clicked, &main, [&] {
            ++navigated;
            delete page;
        });
        main.show();
        // The window must really be on screen first, since the test clicks in it and uses its
        // windowHandle().
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        addExportButton(page, *expensePage, ctx);
        const QString path = f.file("book.xlsx");
        ctx.outside.chooseFile = [&](const QString&) { return path; };
        QTimer poke;
        // With interval 0 the timer fires whenever events are processed, so it tries a click and a
        // close each time the running export lets events through.
        poke.setInterval(0);
        int pokes = 0;
        QObject::connect(&poke, &QTimer::timeout, [&] {
            ++pokes;
            QTest::mouseClick(nav, Qt::LeftButton);
            main.windowHandle()->close();
        });
        poke.start();
        // Returns only when the export has ended, so stopping the timer right after it limits the
        // pokes to the export itself.
        page->findChild<QAction*>(QStringLiteral("exportBookAction"))->trigger();
        poke.stop();
        // Without this the test would also pass if no event had been handled during the export and
        // nothing had been tried.
        QVERIFY(pokes > 0);
        QCOMPARE(navigated, 0);
        QVERIFY(page);
        QVERIFY(main.isVisible());
        QVERIFY2(msgs.last().startsWith(QStringLiteral("已导出全部账目")), qPrintable(msgs.last()));
        QVERIFY(QFileInfo(path).size() > 0);
        QTest::mouseClick(nav, Qt::LeftButton); // afterwards the navigation works again
        QCOMPARE(navigated, 1);
    }

    void unwritableFileGivesAMessage() {
        Fixture f;
        MsgRecorder msgs;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        bookkeeping::TF_zhichu page(ctx, nullptr);
        addExportButton(&page, page, ctx);
        // The parent folders don't exist, so the file can't be created there.
        ctx.outside.chooseFile = [&](const QString&) { return f.file("no/such/folder/x.csv"); };
        page.findChild<QAction*>(QStringLiteral("exportListAction"))->trigger();
        // Exactly one message: the failure isn't followed by a report of success or shown twice.
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.last().startsWith(QStringLiteral("无法写入文件")), qPrintable(msgs.last()));
    }


    // A device that fills up while a sheet is being compressed (on the archive's thread): the
    // failure reaches the writer as a message, never a finished workbook.
    void workbookReportsAFailedWrite() {
        struct Full : QBuffer {
            qint64 writeData(const char* data, qint64 len) override {
                // Accepts writes up to 65536 bytes in total and refuses the one that would go
                // beyond, returning -1 with an error text as a real device does.
                if (size() + len > 64 * 1024) {
                    setErrorString(QStringLiteral("设备上没有空间"));
                    return -1;
                }
                return QBuffer::writeData(data, len);
            }
        } device;
        device.open(QIODevice::WriteOnly);
        // The compression runs on another thread, so the failure may come out of any later call,
        // not a particular one. That is why the whole writing sits in the try block.
        try {
            XlsxBook book(&device, QStringLiteral("满.xlsx"));
            book.beginSheet(QStringLiteral("支出"), {12});
            for (int i = 0; i < 200'000; ++i) {
                book.beginRow();
                // The multiplication scatters the values, for example 13 gives 102947 % 100003 =
                // 2944, so the sheet doesn't compress down to less than the device holds. The
                // largest product, 199999 * 7919, still fits in an int.
                book.number(0, QByteArray::number(i * 7919 % 100003));
                book.endRow();
            }
            book.close();
            QFAIL("the workbook was reported complete");
        } catch (const ExportError& e) {
            // The message joins the name given to the book with the error text set by the device.
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("无法写入文件“满.xlsx”：设备上没有空间"));
        }
    }

    // A workbook keeps every text as typed (markup, quotes, spaces at the ends, controls, what
    // looks like the spreadsheet's own escapes, emoji), amounts to the last stored decimal, days
    // from 1900 as dates and earlier ones as text; a table longer than a sheet goes on in the next.
    void workbookKeepsEveryValueAndContinuesLongTables() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("长表.xlsx"));
        const QStringList texts = {QStringLiteral("<a href=\"x\">&amp;</a> 'q'"), QStringLiteral("_x0041_ and _x00"),
                                   QStringLiteral("  两端有空格 "), QStringLiteral("行一\r\n行二\t制表"),
                                   QStringLiteral("控制\x01字符\x1f"), QStringLiteral("表情 😀 %_")};
        // One unit is 0.0001, so -1 stands for -0.0001 and 5000 for 0.5. The empty braces give a
        // zero amount, which must come back as 0 and not as an empty cell.
        const QList<store::Money> amounts = {store::Money::fromUnits(-1), store::Money::fromUnits(1234567890123),
                                             store::Money::fromUnits(-999'999'999'900), {}, store::Money::fromUnits(5000),
                                             store::Money::fromUnits(10)};
        // Chosen around the edges of the workbook's calendar, which counts a 29 February 1900 that
        // never existed: 28 February is day 59 and 1 March is day 61. The day before 1900 has no
        // number and stays text.
        const QList<QDate> days = {QDate(1899, 12, 31), QDate(1900, 1, 1), QDate(1900, 2, 28),
                                   QDate(1900, 3, 1),   QDate(2024, 2, 29), QDate(9999, 12, 31)};
        {
            // The 2 limits a sheet to two rows below its titles, so six rows fill three sheets
            // without writing a huge table.
            auto sink = openSink(path, 2);
            sink->beginSheet(QStringLiteral("长表"), {{QStringLiteral("文字")},
                                                     {QStringLiteral("金额"), CellType::Money},
                                                     {QStringLiteral("日期"), CellType::Day},
                                                     {QStringLiteral("数"), CellType::Integer}});
            // The integers run -2, -1, 0, then a gap at i = 3, then 2 and 3, so a stored zero and
            // an empty cell are told apart.
            for (int i = 0; i < texts.size(); ++i)
                sink->addRow({Cell::ofText(texts[i]), Cell::ofMoney(amounts[i]), Cell::ofDay(days[i]),
                              i == 3 ? Cell::empty() : Cell::ofInteger(i - 2)});
            sink->finish();
        }
        QFile book(path);
        QVERIFY(book.open(QIODevice::ReadOnly));
        QCOMPARE(xlsxSheetNames(&book), QStringList({"长表", "长表 (2)", "长表 (3)"}));
        QList<QStringList> rows;
        for (int sheet = 0; sheet < 3; ++sheet) {
            const QList<QStringList> part = readBack(path, sheet);
            QCOMPARE(part.size(), 3);
            QCOMPARE(part[0], QStringList({"文字", "金额", "日期", "数"}));
            // Each sheet repeats the titles. Dropping them joins the parts into one list whose
            // index matches the input's.
            rows << part.mid(1);
        }
        const QStringList wantAmounts = {"-0.0001", "123456789.0123", "-99999999.99", "0", "0.5", "0.001"};
        const QStringList wantDays = {"1899-12-31", "1", "59", "61", "45351", "2958465"};
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(rows[i].value(0), texts[i]);
            QCOMPARE(rows[i].value(1), wantAmounts[i]);
            // Compares the raw cell instead of going through dayOf, whose fixed starting day would
            // be one off for January and February 1900.
            QCOMPARE(rows[i].value(2), wantDays[i]);
            QCOMPARE(rows[i].value(3), i == 3 ? QString() : QString::number(i - 2));
        }
    }
    // Import and export reach a page only through what it says it offers: with its toolbar and
    // grid renamed, the expense page the registry builds still gets both, and "导出" exports what
    // its grid lists. A page that is no list gets nothing.
    void listPagesGetTheirActionsWhateverTheirControlsAreCalled() {
        Fixture f;
        MsgRecorder msgs;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        ui::PageRegistry registry;
        // Registering only records what can be built and added; the page is made by create(), and
        // the list actions are attached by extend().
        bookkeeping::registerPages(registry);
        registerListActions(registry);
        std::unique_ptr<QWidget> page(registry.create(QLatin1String(ui::pages::Expense), ctx, nullptr));
        ui::ListPage* list = ui::listPageOf(page.get());
        QVERIFY(list);
        // The renaming has to come before extend(), so that a search for the controls by their
        // usual names would find nothing.
        list->listToolbar()->setObjectName(QStringLiteral("renamedToolbar"));
        list->listGrid()->setObjectName(QStringLiteral("renamedGrid"));
        registry.extend(page.get(), ctx);
        QVERIFY(list->listToolbar()->findChild<QPushButton*>(QStringLiteral("importButton")));
        auto* exportButton = list->listToolbar()->findChild<QPushButton*>(QStringLiteral("exportButton"));
        QVERIFY(exportButton);
        QCOMPARE(exportButton->text(), QStringLiteral("导出"));

        page->show();
        // The list's toolbar is known to be a SearchBar on this page, and the cast relies on that.
        static_cast<ui::SearchBar*>(list->listToolbar())->setRange(QDate(2026, 1, 1), Today);
        // Runs the search with the new range. The export writes what the grid holds, so two rows
        // are expected in place of three.
        list->searchAgain();
        const QString path = f.out.filePath(QStringLiteral("renamed.csv"));
        ctx.outside.chooseFile = [&](const QString&) { return path; };
        page->findChild<QAction*>(QStringLiteral("exportListAction"))->trigger();
        QCOMPARE(msgs.last(), QStringLiteral("已导出 2 行到“%1”。").arg(path));
        QCOMPARE(readBack(path).size(), 3);

        QWidget plain;
        // Owned by the plain widget. Having a toolbar alone must not be enough to receive the
        // buttons.
        new ui::Toolbar(&plain);
        registry.extend(&plain, ctx);
        QVERIFY(plain.findChildren<QPushButton*>().isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The generated moc file follows
// because a Q_OBJECT class defined in a source file needs its moc code compiled where the class is
// visible.
QTEST_MAIN(TestExport)
#include "test_export.moc"
