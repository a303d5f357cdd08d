#include "testdb.h"

#include "store/amountlimit.h"

#include <QTest>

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

private slots:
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
