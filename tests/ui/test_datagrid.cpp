#include "msgrecorder.h"
#include "testdb.h"

#include "ui/datagrid.h"
#include "ui/finddialog.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using store::Money;
using ui::DataGrid;

namespace {

// `n` rows numbered 1..n, read by a recursive statement: no table needed.
store::Statement numbers(store::Database& db, int n, const QString& value = QStringLiteral("'行' || x")) {
    return db.prepare(QStringLiteral("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < %1) "
                                     "SELECT x AS id, %2 AS name FROM r")
                          .arg(n)
                          .arg(value));
}

struct Grid {
    TestDb t;
    QWidget window;
    DataGrid* grid = new DataGrid(&window);
    Grid() {
        grid->setColumns({{QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::Integer, 60},
                          {QStringLiteral("name"), QStringLiteral("名称"), ui::ColumnKind::Text, 200}});
        window.resize(400, 300);
        grid->setGeometry(0, 0, 400, 300);
        window.show();
    }
};

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    // A total wider than its cell is elided with "…" and shown whole as the tooltip.
    void longFooterTotalIsElidedWithTooltip() {
        Grid g;
        g.grid->setQuery(numbers(g.t.db(), 3));
        const QString total = Money::fromYuan(100000000000005).toTotal();
        g.grid->setFooterText(0, total);
        g.grid->setFooterText(1, QStringLiteral("￥1.00"));
        QCOMPARE(g.grid->footerShownText(1), QStringLiteral("￥1.00"));
        const QString shown = g.grid->footerShownText(0);
        QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
        QVERIFY(total.startsWith(shown.chopped(1)));

        auto* footer = g.grid->findChild<QWidget*>(QStringLiteral("gridFooter"));
        const int x = g.grid->view()->horizontalHeader()->sectionViewportPosition(0) + 10;
        QHelpEvent help(QEvent::ToolTip, QPoint(x, 10), footer->mapToGlobal(QPoint(x, 10)));
        QApplication::sendEvent(footer, &help);
        QTRY_COMPARE(QToolTip::text(), total);
    }

    // Find starts after the current row, wraps round once, and fails only when no row has the text.
    void findWrapsRound() {
        Grid g;
        g.grid->setQuery(numbers(g.t.db(), 500,
                                 QStringLiteral("CASE x WHEN 1 THEN '首行' WHEN 300 THEN '中间' "
                                                "WHEN 301 THEN '中间' ELSE '其他' END")));
        QCOMPARE(g.grid->currentRow(), 0);
        ui::FindDialog find(g.grid);
        find.findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("首行"));
        QVERIFY(find.findNext()); // only in the first row, which is current: found after wrapping
        QCOMPARE(g.grid->currentRow(), 0);
        find.findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("中间"));
        QVERIFY(find.findNext()); // past the first fetched rows
        QCOMPARE(g.grid->currentRow(), 299);
        QVERIFY(find.findNext());
        QCOMPARE(g.grid->currentRow(), 300);
        QVERIFY(find.findNext()); // round again
        QCOMPARE(g.grid->currentRow(), 299);
        find.findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("没有"));
        QVERIFY(!find.findNext());
        QCOMPARE(g.grid->currentRow(), 299);
    }

    // A read that fails part-way through the list is reported, not swallowed.
    void readErrorAfterTheFirstRowsIsReported() {
        MsgRecorder rec;
        Grid g;
        // row 450 asks for the absolute value of the smallest integer: the engine fails there
        g.grid->setQuery(
            numbers(g.t.db(), 600, QStringLiteral("CASE WHEN x = 450 THEN abs(-9223372036854775807 - 1) ELSE x END")));
        QTRY_VERIFY(!g.grid->model()->canFetchMore());
        QCOMPARE(g.grid->rowCount(), 400);
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY2(rec.last().contains(QStringLiteral("列表没有读完")), qPrintable(rec.last()));
        QVERIFY(rec.last().contains(QStringLiteral("integer overflow")));
    }

    // A long list reads its remaining rows from the event loop and ends its statement, so that
    // another connection can write to the file while the list stands unscrolled.
    void longListReleasesTheFile() {
        Grid g;
        {
            store::Transaction tx(g.t.db());
            g.t.db().execScript(
                QStringLiteral("CREATE TABLE many (id INTEGER PRIMARY KEY, name TEXT);"
                               "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 10000) "
                               "INSERT INTO many SELECT x, 'n' || x FROM r;"));
            tx.commit();
        }
        g.grid->setQuery(g.t.db().prepare(QStringLiteral("SELECT id, name FROM many ORDER BY id")));
        QVERIFY(g.grid->rowCount() < 10000); // the list opens with its first rows
        QTRY_COMPARE_WITH_TIMEOUT(g.grid->rowCount(), 10000, 10000);
        QCOMPARE(g.grid->view()->verticalScrollBar()->value(), 0);
        // 10,000 is a whole number of batches: the step that finds no more rows comes one turn of
        // the event loop after the last row arrived
        QTRY_VERIFY(!g.grid->model()->canFetchMore());

        auto other = store::Database::open(g.t.path(), QLatin1String(TestDb::Key));
        other->execScript(QStringLiteral("PRAGMA busy_timeout = 0"));
        other->execScript(QStringLiteral("INSERT INTO many (name) VALUES ('另一个程序')"));
        QCOMPARE(other->scalarInt(QStringLiteral("SELECT COUNT(*) FROM many")), qint64(10001));
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
