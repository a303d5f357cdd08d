/*
 * Checks the account store against a fresh test database in each case that needs one. The chart
 * cases insert entries, rebuild the chart table for a fixed day and then read the figures back per
 * account, an order they depend on because the reading call is given no day. The rest covers the
 * chart window, totals of an empty book, a transfer within one account and updates of records that
 * do not exist.
 */
#include "testdb.h"

#include "accounts/accountstore.h"
#include "accounts/transferstore.h"
#include "store/recalc.h"

#include <QTest>

using namespace accounts;
using store::Money;

Q_DECLARE_METATYPE(std::optional<Money>)

class TestAccountStore : public QObject {
    Q_OBJECT
private slots:
    // The window opens on the first of the month five months before today's month and closes
    // today. For 2024-05-15 that is 2023-12-01, so December to May make six months with the
    // running one.
    void chartWindowIsSixCalendarMonths_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::newRow("May") << QDate(2024, 5, 15) << QDate(2023, 12, 1);
        QTest::newRow("first of month") << QDate(2024, 6, 1) << QDate(2024, 1, 1);
        QTest::newRow("end of year") << QDate(2024, 12, 31) << QDate(2024, 7, 1);
        QTest::newRow("leap day") << QDate(2024, 2, 29) << QDate(2023, 9, 1);
        // The day number must not carry over into the start: 31 August still gives 1 March.
        QTest::newRow("31st of a month") << QDate(2024, 8, 31) << QDate(2024, 3, 1);
    }
    void chartWindowIsSixCalendarMonths() {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        const ChartWindow w = chartWindow(today);
        QCOMPARE(w.first, first);
        QCOMPARE(w.last, today);
    }

    // Which days of entries count in the chart of a page opened on 2024-05-15.
    void chartCountsEntriesInsideTheWindowOnly_data() {
        // Both edges belong to the window, so each is paired with the nearest day outside it.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("counted");
        QTest::newRow("today") << QDate(2024, 5, 15) << true;
        QTest::newRow("tomorrow") << QDate(2024, 5, 16) << false;
        QTest::newRow("first day of the window") << QDate(2023, 12, 1) << true;
        QTest::newRow("last day of the month six months back") << QDate(2023, 11, 30) << false;
    }
    void chartCountsEntriesInsideTheWindowOnly() {
        QFETCH(QDate, day);
        QFETCH(bool, counted);
        TestDb t;
        const qint64 a = t.addAccount(QStringLiteral("现金"));
        t.addEntry(true, 1, yuan("10"), day, 1, a);
        t.addEntry(false, 1, yuan("4"), day, 1, a);
        rebuildChartTable(t.db(), QDate(2024, 5, 15));
        const QList<MonthFigures> months = monthlyFigures(t.db(), a);
        // A month without counted entries has no row at all, not a row of zeros, so there is no
        // months[0] to look at.
        if (!counted) {
            QVERIFY(months.isEmpty());
            return;
        }
        QCOMPARE(months.size(), 1);
        QCOMPARE(months[0].month, day.toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(months[0].income, std::optional(yuan("10")));
        QCOMPARE(months[0].expense, std::optional(yuan("4")));
        QCOMPARE(months[0].difference, std::optional(yuan("6")));
    }

    void chartMonthsAreAscendingPerAccountWithEmptySumsKeptEmpty() {
        TestDb t;
        const qint64 cash = t.addAccount(QStringLiteral("现金"));
        const qint64 card = t.addAccount(QStringLiteral("银行卡"));
        // inserted out of order, spread over two accounts
        t.addEntry(false, 1, yuan("3.33"), QDate(2024, 5, 2), 1, cash);
        t.addEntry(true, 1, yuan("100.01"), QDate(2024, 1, 9), 1, cash);
        t.addEntry(true, 1, yuan("0.99"), QDate(2024, 1, 20), 1, cash);
        t.addEntry(true, 1, yuan("7"), QDate(2024, 3, 1), 1, card);
        // A row under an unrelated name stands in s_renls before the rebuild, to show that
        // rebuilding empties the table first.
        t.db().execScript(QStringLiteral("INSERT INTO s_renls (sdate, s_s, sname) VALUES ('2024-02', 1, '张三')"));
        rebuildChartTable(t.db(), QDate(2024, 5, 15));

        const QList<MonthFigures> m = monthlyFigures(t.db(), cash);
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0].month, QStringLiteral("2024-01"));
        // Two January entries fall into one month: 100.01 + 0.99 = 101.
        QCOMPARE(m[0].income, std::optional(yuan("101")));
        QCOMPARE(m[0].expense, std::optional<Money>());
        // The difference needs both sums. January has income alone, so its expense and its
        // difference stay empty instead of counting as zero.
        QCOMPARE(m[0].difference, std::optional<Money>());
        QCOMPARE(m[1].month, QStringLiteral("2024-05"));
        QCOMPARE(m[1].income, std::optional<Money>());
        QCOMPARE(m[1].expense, std::optional(yuan("3.33")));
        QCOMPARE(monthlyFigures(t.db(), card).size(), 1);
        // the rows another chart left behind are gone
        QCOMPARE(t.db().scalarInt(QStringLiteral("SELECT count(*) FROM s_renls WHERE sname = '张三'")), 0);
    }

    void totalsAreZeroWithoutAccounts() {
        TestDb t;
        const AccountTotals totals = accountTotals(t.db());
        QCOMPARE(totals.balance, Money());
        QCOMPARE(totals.opening.toTotal(), QStringLiteral("￥0.00"));
    }

    void transferToTheSameAccountLeavesTheBalance() {
        TestDb t;
        const qint64 a = t.addAccount(QStringLiteral("现金"), yuan("500"));
        insertTransfer(t.db(), {a, a, yuan("123.45"), QDate(2024, 5, 1), QString()});
        // The stored columns are recalculated before they are read. The amount leaves and enters
        // the same account, 500 - 123.45 + 123.45 = 500, yet it shows in both transfer columns.
        store::RecalcAccountBalances(t.db());
        auto s = t.db().prepare(QStringLiteral("SELECT z_yue, z_zhuanc, z_zhuanr FROM s_zhanghu WHERE id = :id"));
        s.bind(":id", a);
        QVERIFY(s.next());
        QCOMPARE(s.money(0), yuan("500"));
        QCOMPARE(s.money(1), yuan("123.45"));
        QCOMPARE(s.money(2), yuan("123.45"));
    }

    // The database is new and has no record 42. An update that finds nothing to change must throw,
    // or the caller would take the edit as saved.
    void updatingAVanishedRecordIsAnError() {
        TestDb t;
        QVERIFY_THROWS_EXCEPTION(store::DbError, updateAccount(t.db(), 42, {QStringLiteral("x"), Money(), QString()}));
        QVERIFY_THROWS_EXCEPTION(store::DbError, updateTransfer(t.db(), 42, {1, 1, Money(), QDate(2024, 1, 1), {}}));
    }
};

QTEST_GUILESS_MAIN(TestAccountStore)
#include "test_accountstore.moc"
