/*
 * Checks RecalcAccountBalances, which works out the totals and the balance of each account from
 * its opening amount and the movement tables. Each test fills a fresh TestDb through its helpers
 * or raw SQL, runs the recomputation and reads the account row back through read(). The later
 * tests look at how it works rather than at the sums: which rows it writes, what a failure leaves
 * behind, and how it recovers when its change-counting triggers are gone.
 */
#include "testdb.h"

#include "store/recalc.h"

#include <QTest>

using store::Money;

namespace {
// The derived columns of one account: income, expenses, lent, borrowed, transferred out and in,
// repayments received (huanc) and made (huanr), and the balance yue.
struct Figures {
    Money shouru, zhichu, jiechu, jieru, zhuanc, zhuanr, huanc, huanr, yue;
};

// Reads one account's row; an id that is not there gives default figures instead of a failure.
Figures read(TestDb& t, qint64 account) {
    auto s = t.db().prepare(QStringLiteral("SELECT * FROM s_zhanghu WHERE id=:id"));
    s.bind(":id", account);
    if (!s.next())
        return {};
    // the derived nets must agree with their parts
    const Money jie = s.money("z_jie"), huan = s.money("z_huan"), zz = s.money("z_zhuangzhang");
    Figures f{s.money("z_shouru"), s.money("z_zhichu"), s.money("z_jiechu"), s.money("z_jieru"), s.money("z_zhuanc"),
              s.money("z_zhuanr"), s.money("z_huanc"), s.money("z_huanr"), s.money("z_yue")};
    // A net that disagrees with its parts replaces the balance by -99999.9999, which no test
    // expects, so the error shows up in the next comparison of yue. A test that looks only at
    // other fields would not notice it.
    if (jie != f.jieru - f.jiechu || huan != f.huanc - f.huanr || zz != f.zhuanr - f.zhuanc)
        f.yue = Money::fromUnits(-999999999);
    return f;
}

void exec(TestDb& t, const QString& sql) { t.db().execScript(sql); }
} // namespace

class TestRecalc : public QObject {
    Q_OBJECT
private slots:
    void accountWithoutMovementsKeepsItsOpeningAmount() {
        TestDb t;
        // addAccount fills only the opening amount; the balance read below is there because the
        // recomputation derived it.
        const qint64 a = t.addAccount(QStringLiteral("现金"), yuan("100.25"));
        store::RecalcAccountBalances(t.db());
        const Figures f = read(t, a);
        QCOMPARE(f.yue, yuan("100.25"));
        QCOMPARE(f.shouru, Money());
        QCOMPARE(f.huanr, Money());
    }

    void everyKindOfMovementCounts() {
        TestDb t;
        const qint64 cash = t.addAccount(QStringLiteral("现金"), yuan("1000"));
        const qint64 bank = t.addAccount(QStringLiteral("银行卡"), yuan("50"));
        const qint64 top = t.addCategory(true, QStringLiteral("工资收入"));
        const qint64 sub = t.addCategory(true, QStringLiteral("工资"), top);
        const qint64 etop = t.addCategory(false, QStringLiteral("餐饮"));
        const qint64 esub = t.addCategory(false, QStringLiteral("午餐"), etop);
        t.addEntry(true, sub, yuan("5000.10"), QDate(2024, 1, 5), 1, cash);
        t.addEntry(false, esub, yuan("20.05"), QDate(2024, 1, 6), 1, cash);
        t.addEntry(false, esub, yuan("0.05"), QDate(2024, 1, 6), 1, cash);
        // Amounts in raw SQL are in ten-thousandths of a yuan, so 3000000 is 300. The addEntry
        // calls above bind a Money instead.
        exec(t, QStringLiteral("INSERT INTO s_jie_c (z_id, j_chuMoney) VALUES (%1, 3000000)").arg(cash));     // lent 300
        exec(t, QStringLiteral("INSERT INTO s_jie_r (z_id, j_chuMoney) VALUES (%1, 2000000)").arg(cash));     // borrowed 200
        // A repayment belongs to the account it names itself, not to the one the loan came from:
        // lent from cash, this money comes back into bank.
        exec(t, QStringLiteral("INSERT INTO s_jie_c_h (h_jid, h_zid, h_jine) VALUES (1, %1, 1000000)").arg(bank)); // 100 back, into bank
        exec(t, QStringLiteral("INSERT INTO s_jie_r_h (h_jid, h_zid, h_jine) VALUES (1, %1, 500000)").arg(cash));  // paid back 50
        exec(t, QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney) VALUES (%1, %2, 1234500)").arg(cash).arg(bank)); // 123.45
        // 99999 yuan from bank to bank must raise both transfer totals and leave the balance
        // alone.
        exec(t, QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney) VALUES (%1, %1, 999990000)").arg(bank));  // to itself

        store::RecalcAccountBalances(t.db());
        const Figures c = read(t, cash);
        QCOMPARE(c.shouru, yuan("5000.10"));
        QCOMPARE(c.zhichu, yuan("20.10"));
        QCOMPARE(c.jiechu, yuan("300"));
        QCOMPARE(c.jieru, yuan("200"));
        QCOMPARE(c.huanc, Money()); // the repayment named the bank account
        QCOMPARE(c.huanr, yuan("50"));
        QCOMPARE(c.zhuanc, yuan("123.45"));
        // 1000 + 5000.10 - 20.10 + (200 - 300) + (0 - 50) + (0 - 123.45)
        QCOMPARE(c.yue, yuan("5706.55"));

        const Figures b = read(t, bank);
        QCOMPARE(b.huanc, yuan("100"));
        QCOMPARE(b.zhuanc, yuan("99999")); // the transfer to itself counts on both sides
        QCOMPARE(b.zhuanr, yuan("99999") + yuan("123.45"));
        // Opening 50, repayment 100, transfers 100122.45 in and 99999 out: 273.45.
        QCOMPARE(b.yue, yuan("50") + yuan("100") + yuan("123.45"));

        // running it again changes nothing
        store::RecalcAccountBalances(t.db());
        QCOMPARE(read(t, cash).yue, c.yue);
        QCOMPARE(read(t, bank).yue, b.yue);
    }

    void movementsOfDeletedAccountsTouchNoOtherAccount() {
        TestDb t;
        const qint64 keep = t.addAccount(QStringLiteral("留下"), yuan("10"));
        const qint64 gone = t.addAccount(QStringLiteral("删除"), yuan("0"));
        const qint64 top = t.addCategory(false, QStringLiteral("餐饮"));
        t.addEntry(false, t.addCategory(false, QStringLiteral("午餐"), top), yuan("5"), QDate(2024, 2, 1), 1, gone);
        exec(t, QStringLiteral("INSERT INTO s_jie_c (z_id, j_chuMoney) VALUES (%1, 10000)").arg(gone));
        exec(t, QStringLiteral("INSERT INTO s_jie_c_h (h_jid, h_zid, h_jine) VALUES (1, %1, 10000)").arg(gone));
        // Deleting the row directly leaves its expense, loan and repayment behind with an account
        // id that matches nothing. They must be skipped, not fall to the remaining account.
        exec(t, QStringLiteral("DELETE FROM s_zhanghu WHERE id=%1").arg(gone));
        store::RecalcAccountBalances(t.db());
        QCOMPARE(read(t, keep).yue, yuan("10"));
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), qint64(1)); // the entry itself stays
    }

    // A fill with nothing new writes nothing; a change writes only the accounts it concerns, and
    // every account still ends with the right figures.
    void writesOnlyAccountsWhoseFiguresChanged() {
        TestDb t;
        const qint64 a = t.addAccount(QStringLiteral("现金"), yuan("10"));
        const qint64 b = t.addAccount(QStringLiteral("银行卡"), yuan("20"));
        const qint64 c = t.addAccount(QStringLiteral("支付宝"), yuan("30"));
        const qint64 food = t.addCategory(false, QStringLiteral("午餐"), t.addCategory(false, QStringLiteral("餐饮")));
        // This run has to come before the trigger below exists: it brings the figures up to date,
        // so that the log later shows only writes caused by the changes under test.
        store::RecalcAccountBalances(t.db());
        // The trigger notes the id of every account row that is updated. Being TEMP, it and its
        // table belong to this connection and do not become part of the book.
        exec(t, QStringLiteral("CREATE TEMP TABLE written (id INTEGER); CREATE TEMP TRIGGER log AFTER UPDATE ON "
                               "s_zhanghu BEGIN INSERT INTO written VALUES (new.id); END"));
        auto recalc = [&] {
            // The log is emptied first because the test's own UPDATE statements on s_zhanghu fire
            // the trigger too.
            exec(t, QStringLiteral("DELETE FROM written"));
            store::RecalcAccountBalances(t.db());
            QList<qint64> ids;
            // DISTINCT because several statements may update the same account in one run; the
            // order lets the result be compared with a plain list of ascending ids.
            auto s = t.db().prepare(QStringLiteral("SELECT DISTINCT id FROM written ORDER BY id"));
            while (s.next())
                ids << s.integer(0);
            return ids;
        };
        QCOMPARE(recalc(), QList<qint64>());

        t.addEntry(false, food, yuan("2.50"), QDate(2024, 3, 1), 1, b);
        QCOMPARE(recalc(), QList<qint64>{b});
        QCOMPARE(read(t, b).yue, yuan("17.50"));

        exec(t, QStringLiteral("UPDATE s_zhanghu SET z_zero = 1000000 WHERE id = %1").arg(a)); // opening 100
        QCOMPARE(recalc(), QList<qint64>{a});
        QCOMPARE(read(t, a).yue, yuan("100"));

        // A transfer of 5 concerns both ends: a goes from 100 to 95, c from 30 to 35.
        exec(t, QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney) VALUES (%1, %2, 50000)").arg(a).arg(c));
        QCOMPARE(recalc(), (QList<qint64>{a, c}));
        QCOMPARE(read(t, a).yue, yuan("95"));
        QCOMPARE(read(t, c).yue, yuan("35"));

        // a figure stored wrongly by someone else is put right too
        exec(t, QStringLiteral("UPDATE s_zhanghu SET z_shouru = 1, z_yue = 7 WHERE id = %1").arg(c));
        // No movement has changed here, only the stored results, so noticing this takes more than
        // watching the movement tables.
        QCOMPARE(recalc(), QList<qint64>{c});
        QCOMPARE(read(t, c).shouru, Money());
        QCOMPARE(read(t, c).yue, yuan("35"));
        QCOMPARE(recalc(), QList<qint64>());
    }

    void failureLeavesDerivedColumnsAsTheyWere() {
        TestDb t;
        const qint64 a = t.addAccount(QStringLiteral("现金"), yuan("7"));
        store::RecalcAccountBalances(t.db());
        // Account 99 does not exist, so only the receiving side counts: 7 + 1 = 8 once a run
        // succeeds.
        exec(t, QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney) VALUES (99, %1, 10000)").arg(a));
        // make the last step fail: a trigger refuses the balance update
        exec(t, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF z_yue ON s_zhanghu "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // In SQLite, RAISE(ABORT) undoes just the statement that met it and leaves the transaction
        // open. What earlier statements wrote can therefore vanish only if the whole run is rolled
        // back, which the two comparisons below check.
        QVERIFY_THROWS_EXCEPTION(store::DbError, store::RecalcAccountBalances(t.db()));
        const Figures f = read(t, a);
        QCOMPARE(f.zhuanr, Money()); // the earlier statements were rolled back too
        QCOMPARE(f.yue, yuan("7"));
        // the failed run did not count as done: the next one sums again
        exec(t, QStringLiteral("DROP TRIGGER refuse"));
        store::RecalcAccountBalances(t.db());
        QCOMPARE(read(t, a).yue, yuan("8"));
    }

    // A book written before the change counter existed (or whose counter was removed) gets it on
    // the first recomputation, which sums everything; afterwards every change is counted again.
    void bookWithoutChangeCounterIsSummedAndCountedFromThen() {
        TestDb t;
        const qint64 a = t.addAccount(QStringLiteral("现金"), yuan("7"));
        store::RecalcAccountBalances(t.db());
        QStringList drops;
        // GLOB takes the underscores literally, while LIKE would read each as any one character.
        auto s = t.db().prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name GLOB 'x_balance_*'"));
        while (s.next())
            drops << QStringLiteral("DROP TRIGGER %1;").arg(s.text(0));
        // The exact number guards the test itself: if the name pattern stopped matching, the drops
        // below would remove too little and the book would still have its counter.
        QCOMPARE(drops.size(), 24);
        exec(t, drops.join(QString()) + QStringLiteral("DROP TABLE x_balance_state;"));
        // With the triggers gone nothing records this wrong balance of one unit; only a full sum
        // can bring back 7.
        exec(t, QStringLiteral("UPDATE s_zhanghu SET z_yue = 1 WHERE id = %1").arg(a));
        store::RecalcAccountBalances(t.db());
        QCOMPARE(read(t, a).yue, yuan("7"));
        // This transfer is made after the triggers should be back, so 8 shows that changes are
        // being counted again.
        exec(t, QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney) VALUES (99, %1, 10000)").arg(a));
        store::RecalcAccountBalances(t.db());
        QCOMPARE(read(t, a).yue, yuan("8"));
        // one trigger lost, a change made meanwhile: put back, and the change is summed
        exec(t, QStringLiteral("DROP TRIGGER x_balance_s_zhanghuzz_i; "
                               "INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney) VALUES (99, %1, 10000)").arg(a));
        // The insert ran without its trigger and left no count, so the missing trigger itself has
        // to cause a new sum: 8 + 1 = 9.
        store::RecalcAccountBalances(t.db());
        QCOMPARE(read(t, a).yue, yuan("9"));
    }
};

QTEST_GUILESS_MAIN(TestRecalc)
#include "test_recalc.moc"
