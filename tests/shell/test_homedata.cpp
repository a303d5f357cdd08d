/*
 * Checks the queries behind the home page's figures and charts against the fixture's small set of
 * entries, loans and accounts, with no window involved. Expected amounts are exact decimals, and
 * several results can be checked against each other: accounts against the total balance, members
 * and categories against the sums. Account balances are stored, so the tests that read them from
 * the fixture recalculate them first. Sums over a month give 0 when nothing is found, whereas the
 * totals give an empty optional.
 */
#include "homefixture.h"

#include "shell/homedata.h"
#include "store/recalc.h"

#include <QTest>

using namespace shell::home;
using store::Money;

namespace {
// Joins label and amount to "现金=294.6", so that one list comparison checks names, amounts and
// order together.
QStringList labels(const QList<ChartPoint>& points) {
    QStringList out;
    for (const auto& p : points)
        out << p.label + QLatin1Char('=') + p.value.toPlain();
    return out;
}
} // namespace

class TestHomeData : public QObject {
    Q_OBJECT

private slots:
    void monthSumsIncludeBothEndsOfTheMonth() {
        HomeFixture f;
        QCOMPARE(monthSum(f.t.db(), EntryKind::Income, f.today()), yuan("8000.3"));
        // The date only picks the month. December's expenses are 35.5 on the 1st and 120.1 on the
        // 10th, together 155.6.
        QCOMPARE(monthSum(f.t.db(), EntryKind::Expense, f.today()), yuan("155.6"));
        QCOMPARE(monthSum(f.t.db(), EntryKind::Income, f.today().addMonths(-1)), yuan("7999.99"));
        QCOMPARE(monthSum(f.t.db(), EntryKind::Expense, f.today().addMonths(-1)), yuan("300"));
        QCOMPARE(monthSum(f.t.db(), EntryKind::Expense, QDate(2026, 2, 10)), Money()); // nothing: 0, not empty
    }

    void totalsAllTimeAndOfTheYear() {
        HomeFixture f;
        // totalBalance below depends on the stored account balances, which must be brought up to
        // date after the fixture's entries.
        store::RecalcAccountBalances(f.t.db());
        const Totals all = totalsAllTime(f.t.db());
        QCOMPARE(all.income, std::optional(yuan("16100.29")));
        QCOMPARE(all.expense, std::optional(yuan("525.6")));
        QCOMPARE(all.borrowed, std::optional(yuan("1000")));
        QCOMPARE(all.lent, std::optional(yuan("300")));
        // The year leaves out earlier entries: income drops by 100 (16100.29 to 16000.29) and
        // expense by 20 (525.6 to 505.6).
        const Totals year = totalsOfYear(f.t.db(), 2026);
        QCOMPARE(year.income, std::optional(yuan("16000.29")));
        QCOMPARE(year.expense, std::optional(yuan("505.6")));
        QCOMPARE(year.borrowed, std::optional(yuan("400"))); // what remains of this year's loans
        QCOMPARE(year.lent, std::nullopt);                   // no loan made this year: empty
        // opening 6000.5 + income 16100.29 - expense 525.6 + borrowed 1000 - lent 300
        QCOMPARE(totalBalance(f.t.db()), std::optional(yuan("22275.19")));
    }

    void emptyDatabaseGivesEmptyTotals() {
        TestDb t;
        const Totals all = totalsAllTime(t.db());
        // Empty is not the same as zero here: an optional holding 0 would count as true and fail
        // this line.
        QVERIFY(!all.income && !all.expense && !all.borrowed && !all.lent);
        QCOMPARE(totalBalance(t.db()), std::nullopt);
        QCOMPARE(totalsOfYear(t.db(), 2026).income, std::nullopt);
        QVERIFY(memberSums(t.db()).isEmpty());
    }

    void chartsOfTheYear() {
        HomeFixture f;
        store::RecalcAccountBalances(f.t.db());
        // The three balances add up to the total tested above: 294.6 + 22000.59 - 20 = 22275.19.
        // The negative one is still listed, as leaving it out is the pie's business.
        QCOMPARE(labels(accountBalances(f.t.db())), QStringList({"现金=294.6", "工资卡=22000.59", "信用卡=-20"}));
        QCOMPARE(labels(monthlySums(f.t.db(), EntryKind::Income, 2026)), QStringList({"11月=7999.99", "12月=8000.3"}));
        // Months without entries are left out rather than given as 0, so February to October do
        // not appear.
        QCOMPARE(labels(monthlySums(f.t.db(), EntryKind::Expense, 2026)),
                 QStringList({"01月=50", "11月=300", "12月=155.6"}));
        QCOMPARE(labels(dailyExpense(f.t.db(), 2026)),
                 QStringList({"2026-01-01=50", "2026-11-01=300", "2026-12-01=35.5", "2026-12-10=120.1"}));
        // Sorted by amount. The two add up to the year's expense: 335.5 + 170.1 = 505.6.
        QCOMPARE(labels(topCategories(f.t.db(), EntryKind::Expense, 2026)), QStringList({"买菜=335.5", "午餐=170.1"}));
    }

    void topEightLargestFirst() {
        HomeFixture f;
        store::Transaction tx(f.t.db()); // one write to disk instead of thirty
        const qint64 parent = f.t.addCategory(true, QStringLiteral("其他收入"));
        // This year 来源1 to 来源10 get 1000 to 10000. If last year's 100000 were counted, 来源10 would
        // have 110000 and stand above 工资 with its 15999.99.
        for (int i = 1; i <= 10; ++i) {
            const qint64 c = f.t.addCategory(true, QStringLiteral("来源%1").arg(i), parent);
            f.t.addEntry(true, c, Money::fromYuan(i * 1000), QDate(2026, 6, i));
            f.t.addEntry(true, c, Money::fromYuan(100000), QDate(2025, 6, i)); // last year: not counted
        }
        tx.commit();
        const auto top = topCategories(f.t.db(), EntryKind::Income, 2026);
        QCOMPARE(top.size(), 8);
        QCOMPARE(top.first().label, QStringLiteral("工资")); // 15999.99 of this year
        QCOMPARE(top[1].label, QStringLiteral("来源10"));
        for (int i = 1; i < top.size(); ++i)
            QVERIFY(top[i - 1].value >= top[i].value);
        // After 工资 seven places are left, taken by 来源10 down to 来源4 with 4000. 来源3 and smaller
        // ones are cut off.
        QCOMPARE(top.last().label, QStringLiteral("来源4"));
    }

    void memberSumsCountEveryDate() {
        HomeFixture f;
        // This added row must not turn up in the result, which still has two members.
        f.t.db().execScript(QStringLiteral("INSERT INTO s_renls (sname, s_s) VALUES ('旧数据', 1)"));
        const auto members = memberSums(f.t.db());
        QCOMPARE(members.size(), 2);
        QCOMPARE(members[0].name, QStringLiteral("妈妈"));
        // The members' incomes make up the all-time income, 100.2 + 16000.09 = 16100.29, and their
        // expenses the all-time expense, 355.5 + 170.1 = 525.6.
        QCOMPARE(members[0].income, std::optional(yuan("100.2"))); // last year's 100 counts
        QCOMPARE(members[0].expense, std::optional(yuan("355.5")));
        QCOMPARE(members[1].name, QStringLiteral("爸爸"));
        QCOMPARE(members[1].income, std::optional(yuan("16000.09")));
        QCOMPARE(members[1].expense, std::optional(yuan("170.1")));
    }

    void usageCountsEntriesOfBothKinds() {
        HomeFixture f;
        QCOMPARE(usageCount(f.t.db()), qint64(9));
    }
};

QTEST_MAIN(TestHomeData)
#include "test_homedata.moc"
