#include "testdb.h"

#include "store/amountlimit.h"

#include <QTest>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

using store::Money;

// Before an amount is stored, every total must still be exact: the magnitudes of everything
// stored, with the new amount, fit in 64 bits.
class TestAmountLimit : public QObject {
    Q_OBJECT

    static void addTransfer(TestDb& t, qint64 units) {
        t.db()
            .prepare(
                QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney, zdate) VALUES (1, 2, :m, '2024-01-01')"))
            .bind(":m", Money::fromUnits(units))
            .exec();
    }

    // The magnitudes the triggers have counted, against a scan of every money column.
    static void verifyCountedAsScanned(TestDb& t) { QCOMPARE(t.keptMagnitudes(), t.scannedMagnitudes()); }

    // Pages the engine asked its cache for while `work` ran.
    template <typename F> static int pagesRead(TestDb& t, F&& work) {
        int current = 0;
        int high = 0;
        sqlite3_db_status(t.db().handle(), SQLITE_DBSTATUS_CACHE_HIT, &current, &high, 1);
        sqlite3_db_status(t.db().handle(), SQLITE_DBSTATUS_CACHE_MISS, &current, &high, 1);
        work();
        int hits = 0;
        int misses = 0;
        sqlite3_db_status(t.db().handle(), SQLITE_DBSTATUS_CACHE_HIT, &hits, &high, 1);
        sqlite3_db_status(t.db().handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &high, 1);
        return hits + misses;
    }

    static void addExpenses(TestDb& t, int count) {
        t.db()
            .prepare(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count) "
                "INSERT INTO s_zhichu (f_fenleiid, s_jine, s_userid, s_zhanghuid, s_date, s_other) "
                "SELECT 1, (i * 7919) % 1000000 - 300000, 1, 1, date('2020-01-01', '+' || (i % 2000) || ' days'), "
                "'午饭' FROM n"))
            .bind(":count", count)
            .exec();
    }

private slots:
    void triggersKeepTheSumExactThroughEveryChange() {
        TestDb t;
        store::checkRoomForAmount(t.db(), Money::fromYuan(1));
        addExpenses(t, 500);
        const qint64 big = std::numeric_limits<qint64>::max() / 4;
        t.addAccount(QStringLiteral("透支"), Money::fromUnits(-big)); // past 2^32 in one row
        addTransfer(t, big);
        verifyCountedAsScanned(t);
        t.db().execScript(QStringLiteral("UPDATE s_zhichu SET s_jine = -s_jine * 3 WHERE id % 3 = 0; "
                                         "UPDATE s_zhichu SET s_other = '改' WHERE id % 5 = 0; "
                                         "DELETE FROM s_zhichu WHERE id % 7 = 0; "
                                         "UPDATE s_zhanghu SET z_zero = z_zero + 1; DELETE FROM s_zhanghuzz;"));
        verifyCountedAsScanned(t);
    }

    void aBookFromBeforeIsCountedOnce() {
        TestDb t;
        addExpenses(t, 300);
        addTransfer(t, 5);
        t.db().execScript(QStringLiteral("DROP TABLE IF EXISTS x_amount_room; DROP TRIGGER IF EXISTS x_room_s_zhichu_u;"));
        store::checkRoomForAmount(t.db(), Money::fromYuan(1));
        verifyCountedAsScanned(t);
        addExpenses(t, 10);
        verifyCountedAsScanned(t);
    }

    // The check reads the same pages whatever the size of the book, and so does the save it
    // guards, up to the page a split of a full leaf may add.
    void aSaveReadsTheSamePagesAtAnySize() {
        QList<int> check;
        QList<int> save;
        for (const int size : {1000, 40000}) {
            TestDb t;
            addExpenses(t, size);
            store::checkRoomForAmount(t.db(), Money::fromYuan(1)); // a book's first check counts it once
            check << pagesRead(t, [&] { store::checkRoomForAmount(t.db(), Money::fromYuan(12)); });
            save << pagesRead(t, [&] {
                store::checkRoomForAmount(t.db(), Money::fromYuan(12));
                t.addEntry(false, 1, Money::fromYuan(12), QDate(2024, 6, 1));
            });
        }
        QCOMPARE(check[1], check[0]);
        QVERIFY2(qAbs(save[1] - save[0]) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(save[0]).arg(save[1])));
        qInfo("pages read: check %d, save %d / %d", check[0], save[0], save[1]);
    }


    void roomIsCheckedOverEveryMoneyColumn() {
        TestDb t;
        const qint64 max = std::numeric_limits<qint64>::max();
        store::checkRoomForAmount(t.db(), Money::fromUnits(Money::MaxUnits));
        // spread over three tables, so that no single column's sum fails but their magnitudes do
        t.addAccount(QStringLiteral("透支"), Money::fromUnits(-(max / 3)));
        addTransfer(t, max / 3);
        t.addEntry(false, 1, Money::fromUnits(max / 3 - Money::MaxUnits), QDate(2024, 1, 1));
        store::checkRoomForAmount(t.db(), Money::fromUnits(Money::MaxUnits)); // exactly at the edge
        QVERIFY_THROWS_EXCEPTION(store::DbError,
                                 store::checkRoomForAmount(t.db(), Money::fromUnits(Money::MaxUnits + 2)));
        try {
            store::checkRoomForAmount(t.db(), Money::fromUnits(Money::MaxUnits + 2));
        } catch (const store::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("金额合计太大")), qPrintable(e.message()));
        }
    }

    void aColumnThatAlreadyOverflowsRefusesEverything() {
        TestDb t;
        addTransfer(t, std::numeric_limits<qint64>::max());
        addTransfer(t, 1);
        QVERIFY_THROWS_EXCEPTION(store::DbError, store::checkRoomForAmount(t.db(), Money::fromYuan(1)));
        bool exact = true;
        QVERIFY(
            !store::unlessOverflow([&] { t.db().scalarInt(QStringLiteral("SELECT SUM(zxmoney) FROM s_zhanghuzz")); }));
        exact = store::unlessOverflow([&] { t.db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM s_zhanghuzz")); });
        QVERIFY(exact);
    }
};

QTEST_GUILESS_MAIN(TestAmountLimit)
#include "test_amountlimit.moc"
