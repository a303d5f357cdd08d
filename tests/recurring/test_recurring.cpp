// The rules' arithmetic, the due check with a fixed clock, crash safety of a recorded occurrence,
// and the reminders' boundaries.
#include "testdb.h"

#include "recurring/rule.h"
#include "recurring/reminders.h"
#include "recurring/templatestore.h"
#include "shell/duecheck.h"
#include "store/day.h"

#include <QtTest>

using namespace recurring;

namespace {
// Checks the recurring rules from plain date arithmetic up to stored entries, then the reminders
// for loans, budgets and plans. Most tests build a Book, move the fixed clock, ask for what is due
// and then record, skip or pause, asking again to see what is left. Recording goes through
// shell::writeOccurrence, as in the due window's tests, so the entry tables can be counted. The
// clock is set to 2026-01-01 before each test, and expected days and counts are worked out from
// there.
QDate d(const char* text) {
    return store::dayFromText(QString::fromLatin1(text));
}

// Leaves the count and the last day at their defaults, so the rule has no end; a test that needs
// one sets it afterwards.
Rule rule(Unit unit, int every, const char* first) {
    Rule r;
    r.unit = unit;
    r.every = every;
    r.first = d(first);
    return r;
}

// A database with one member, two accounts and one subcategory each for expense and income. Each
// test makes its own, so row counts start from nothing and no template carries over.
struct Book {
    TestDb tdb;
    qint64 member, account, account2, rent, salary;
    Book() {
        member = tdb.addMember(QStringLiteral("张三"));
        account = tdb.addAccount(QStringLiteral("工资卡"));
        account2 = tdb.addAccount(QStringLiteral("现金"));
        rent = tdb.addCategory(false, QStringLiteral("房租"), tdb.addCategory(false, QStringLiteral("居住")));
        salary = tdb.addCategory(true, QStringLiteral("工资"), tdb.addCategory(true, QStringLiteral("职业收入")));
    }
    store::Database& db() { return tdb.db(); }
    // Stores a template as of the clock's present day, so a test sets the clock before calling it.
    // Any kind but income gets the expense category; a transfer, which has neither category nor
    // member, is built by hand where it is needed.
    qint64 add(Kind kind, const Rule& r, const char* amount = "3000") {
        Template t;
        t.fields = {kind, kind == Kind::Income ? salary : rent, member, account, account2, yuan(amount), QStringLiteral("备注")};
        t.rule = r;
        return insertTemplate(db(), t, store::Clock::today());
    }
    // Records in the order of the list, each at its template's amount. A DbError from one
    // occurrence ends the loop and reaches the caller.
    void recordAll(const QList<Occurrence>& due) {
        for (const Occurrence& o : due)
            recordOccurrence(db(), o, o.fields.amount, shell::writeOccurrence);
    }
};
} // namespace

class TestRecurring : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row too, so a row cannot inherit a clock moved by
    // another.
    void init() { store::Clock::setToday(d("2026-01-01")); }
    void cleanup() { store::Clock::setToday(QDate()); }

    // The index counts from 0, the first day itself. Each row gives a rule, an index and the day
    // it must fall on.
    void occurrences_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        const int M = int(Unit::Month), Y = int(Unit::Year), W = int(Unit::Week), D = int(Unit::Day);
        QTest::newRow("31st in February") << M << 1 << "2026-01-31" << 1 << "2026-02-28";
        // Months are counted from the first day, not from the previous occurrence: stepping on
        // from 28 February would give 28 March.
        QTest::newRow("31st back in March") << M << 1 << "2026-01-31" << 2 << "2026-03-31";
        QTest::newRow("31st in April") << M << 1 << "2026-01-31" << 3 << "2026-04-30";
        QTest::newRow("31st in a leap February") << M << 1 << "2024-01-31" << 1 << "2024-02-29";
        QTest::newRow("30th in February") << M << 1 << "2025-11-30" << 3 << "2026-02-28";
        // Three months after 30 November is February 2027, which has no 30th, so the last day of
        // that month is taken.
        QTest::newRow("quarterly over a year end") << M << 3 << "2026-11-30" << 1 << "2027-02-28";
        QTest::newRow("29 Feb in a common year") << Y << 1 << "2024-02-29" << 1 << "2025-02-28";
        // The shift to 28 February in common years does not stick: index 4 is counted from 2024
        // again and finds the 29th.
        QTest::newRow("29 Feb in the next leap year") << Y << 1 << "2024-02-29" << 4 << "2028-02-29";
        QTest::newRow("yearly") << Y << 2 << "2026-05-01" << 3 << "2032-05-01";
        QTest::newRow("weekly") << W << 1 << "2026-12-01" << 2 << "2026-12-15";
        QTest::newRow("fortnightly over a year end") << W << 2 << "2026-12-22" << 1 << "2027-01-05";
        // Three days are left in February 2026 after the 25th, so ten days on is 7 March.
        QTest::newRow("every 10 days") << D << 10 << "2026-02-25" << 1 << "2026-03-07";
    }
    void occurrences() {
        QFETCH(int, unit);
        QFETCH(int, every);
        QFETCH(QString, first);
        QFETCH(int, index);
        QFETCH(QString, expected);
        const Rule r = rule(Unit(unit), every, first.toLatin1().constData());
        QCOMPARE(store::dayText(occurrence(r, index)), expected);
        // the index of a day is found back from it, and the day after it belongs to the next one
        QCOMPARE(firstIndexFrom(r, occurrence(r, index)), qint64(index));
        // For the 31 January rule, 28 February gives index 1 and 1 March already gives index 2,
        // though the rule's own day, the 31st, is still to come.
        QCOMPARE(firstIndexFrom(r, occurrence(r, index).addDays(1)), qint64(index + 1));
    }

    void ends() {
        Rule byCount = rule(Unit::Month, 1, "2026-01-31");
        byCount.times = 3;
        QCOMPARE(occurrence(byCount, 2), d("2026-03-31"));
        // Three times means indexes 0 to 2; past the end an invalid date is returned rather than
        // an error.
        QVERIFY(!occurrence(byCount, 3).isValid());
        Rule byDay = rule(Unit::Week, 1, "2026-01-01");
        byDay.lastDay = d("2026-01-15");
        QCOMPARE(occurrence(byDay, 2), d("2026-01-15")); // the last day itself is included
        QVERIFY(!occurrence(byDay, 3).isValid());
        // The range runs to the end of the year, but the rule stops it after 1, 8 and 15 January.
        QCOMPARE(dueUntil(byDay, 0, d("2026-12-31")).size(), 3);
    }

    // Away for 45 days: each missed occurrence is offered once, oldest first; recorded, never again,
    // also after the program starts anew.
    void missedOccurrencesOfferedOnceInOrder() {
        Book b;
        const qint64 monthly = b.add(Kind::Expense, rule(Unit::Month, 1, "2026-01-05"));
        b.add(Kind::Income, rule(Unit::Week, 2, "2026-01-01"), "8000.5");
        Template transfer;
        // A transfer carries 0 for category and member and uses the second account as its target.
        transfer.fields = {Kind::Transfer, 0, 0, b.account, b.account2, yuan("200"), QString()};
        transfer.rule = rule(Unit::Day, 10, "2026-01-10");
        insertTemplate(b.db(), transfer, store::Clock::today());

        store::Clock::setToday(d("2026-02-15"));
        const QList<Occurrence> due = dueOccurrences(b.db(), store::Clock::today());
        QStringList days;
        for (const Occurrence& o : due)
            days << store::dayText(o.day) + QLatin1Char('/') + QString::number(int(o.fields.kind));
        // The number after the slash is the kind: 0 income, 1 expense, 2 transfer. The three
        // templates are merged by day, not listed one after the other.
        QCOMPARE(days, QStringList({"2026-01-01/0", "2026-01-05/1", "2026-01-10/2", "2026-01-15/0", "2026-01-20/2",
                                    "2026-01-29/0", "2026-01-30/2", "2026-02-05/1", "2026-02-09/2", "2026-02-12/0"}));
        QCOMPARE(due[1].description, QStringLiteral("支出 · 房租 · 工资卡 · 张三 · 备注"));

        b.recordAll(due);
        QCOMPARE(b.tdb.count(QStringLiteral("s_shouru")), 4);
        QCOMPARE(b.tdb.count(QStringLiteral("s_zhichu")), 2);
        QCOMPARE(b.tdb.count(QStringLiteral("s_zhanghuzz")), 4);
        // Four payments of 8000.5 make 32002; the sum is compared in stored units, so no rounding
        // comes in.
        QCOMPARE(b.db().scalarInt(QStringLiteral("SELECT SUM(s_jine) FROM s_shouru")), yuan("32002").units());
        // The entry carries the day it was due, 5 February, not 15 February, when it was recorded.
        QCOMPARE(b.db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM s_zhichu WHERE s_date = '2026-02-05' "
                                                 "AND s_other = '备注' AND s_userid = %1").arg(b.member)),
                 1);
        QVERIFY(dueOccurrences(b.db(), store::Clock::today()).isEmpty());

        // a restart: the same file opened anew
        const QString path = b.db().path();
        // A second connection to the same file shares no objects with the first, so what it knows
        // of the recorded occurrences must come from the database.
        auto again = store::Database::open(path, QString::fromLatin1(TestDb::Key));
        QVERIFY(dueOccurrences(*again, store::Clock::today()).isEmpty());
        // and recording one of them a second time is refused
        QVERIFY_THROWS_EXCEPTION(store::DbError,
                                 recordOccurrence(*again, due[1], yuan("1"), shell::writeOccurrence));
        QCOMPARE(b.tdb.count(QStringLiteral("s_zhichu")), 2);
        store::Clock::setToday(d("2026-03-05"));
        const auto next = dueOccurrences(b.db(), store::Clock::today());
        // By 5 March the income and the transfer have new occurrences as well, so the monthly one
        // is searched for instead of counting the list.
        QVERIFY(std::any_of(next.begin(), next.end(),
                            [&](const Occurrence& o) { return o.templateId == monthly && o.day == d("2026-03-05"); }));
    }

    // The record and its "done" mark commit together: a failure of the mark leaves neither.
    void crashBetweenRecordAndMarkLeavesNeither() {
        Book b;
        b.add(Kind::Expense, rule(Unit::Month, 1, "2026-01-01"));
        const auto due = dueOccurrences(b.db(), store::Clock::today());
        QCOMPARE(due.size(), 1);
        // The trigger makes any update of the template table fail, and with it the mark. In
        // SQLite, ABORT undoes only the failing statement and leaves the transaction open, so an
        // entry already inserted goes away only if the whole transaction is rolled back.
        b.db().execScript(QStringLiteral("CREATE TRIGGER x_fail BEFORE UPDATE ON x_zhouqi "
                                         "BEGIN SELECT RAISE(ABORT, 'disk gone'); END"));
        QVERIFY_THROWS_EXCEPTION(store::DbError, b.recordAll(due));
        QCOMPARE(b.tdb.count(QStringLiteral("s_zhichu")), 0);
        b.db().execScript(QStringLiteral("DROP TRIGGER x_fail"));
        QCOMPARE(dueOccurrences(b.db(), store::Clock::today()).size(), 1); // still offered
        // The list fetched before the failure can be used again, because nothing in it was marked
        // as done.
        b.recordAll(due);
        QCOMPARE(b.tdb.count(QStringLiteral("s_zhichu")), 1);
    }

    void pausedOffersNothingAndResumesAfterThePause() {
        Book b;
        const qint64 id = b.add(Kind::Expense, rule(Unit::Week, 1, "2026-01-01"));
        setPaused(b.db(), id, true, store::Clock::today());
        store::Clock::setToday(d("2026-01-20"));
        QVERIFY(dueOccurrences(b.db(), store::Clock::today()).isEmpty());
        // Resuming moves the template on to the first occurrence from today: 1, 8 and 15 January
        // are dropped, not offered late.
        setPaused(b.db(), id, false, store::Clock::today());
        const auto due = dueOccurrences(b.db(), store::Clock::today());
        QCOMPARE(due.size(), 0); // 22 Jan is the first one after the pause
        // The day asked about is an argument, so 22 January can be tried while the clock stays on
        // the 20th.
        QCOMPARE(dueOccurrences(b.db(), d("2026-01-22")).size(), 1);
    }

    void skippedIsNotOfferedAgainAndChangedRuleKeepsWhatWasHandled() {
        Book b;
        const qint64 id = b.add(Kind::Expense, rule(Unit::Month, 1, "2026-01-31"));
        store::Clock::setToday(d("2026-03-01"));
        auto due = dueOccurrences(b.db(), store::Clock::today());
        // 31 January and 28 February; the next, 31 March, lies beyond 1 March.
        QCOMPARE(due.size(), 2);
        skipOccurrence(b.db(), due[0]);
        due = dueOccurrences(b.db(), store::Clock::today());
        QCOMPARE(due.size(), 1);
        QCOMPARE(due[0].day, d("2026-02-28"));
        Template t = *loadTemplate(b.db(), id);
        t.rule.first = d("2026-01-15"); // the 15th from now on: 15 Feb comes after the skipped 31 Jan
        updateTemplate(b.db(), t, store::Clock::today());
        due = dueOccurrences(b.db(), store::Clock::today());
        // The new rule also has a 15 January, but that is before the skipped 31 January and counts
        // as handled. Starting the changed rule from its own first day would give two here.
        QCOMPARE(due.size(), 1);
        QCOMPARE(due[0].day, d("2026-02-15"));
        QCOMPARE(b.tdb.count(QStringLiteral("s_zhichu")), 0);
    }

    // An empty text means that no reminder is expected. With today at 1 January and a span of 7
    // days, 8 January is just inside and 9 January just outside; overdue loans stay until they are
    // repaid.
    void loanReminders_data() {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("repaid");
        QTest::addColumn<QString>("text");
        QTest::newRow("due in 7 days") << "2026-01-08" << "0" << "张三 应还 500.00，7 天后到期";
        QTest::newRow("due in 8 days") << "2026-01-09" << "0" << "";
        QTest::newRow("due today") << "2026-01-01" << "100" << "张三 应还 400.00，今天到期";
        QTest::newRow("overdue") << "2025-12-20" << "0" << "张三 应还 500.00，已逾期 12 天";
        QTest::newRow("fully repaid") << "2025-12-20" << "500" << "";
        QTest::newRow("no day") << "" << "0" << "";
    }
    void loanReminders() {
        QFETCH(QString, expected);
        QFETCH(QString, repaid);
        QFETCH(QString, text);
        Book b;
        // The open amount is stored as lent minus repaid, so a repayment of 100 leaves 400 to be
        // shown.
        b.db().prepare(QStringLiteral("INSERT INTO s_jie_c (j_date, z_id, j_chuMoney, j_ruMoney, j_yuMoney, j_shoudate, "
                                      "j_jiege, j_jiekuanren) VALUES ('2025-06-01', :a, :m, :r, :m - :r, :d, '张三', :u)"))
            .bind(":a", b.account)
            .bind(":m", yuan("500"))
            .bind(":r", yuan(repaid.toLatin1().constData()))
            .bind(":d", expected)
            .bind(":u", b.member)
            .exec();
        const auto reminders = shell::currentReminders(b.db(), store::Clock::today(), 7);
        QCOMPARE(reminders.isEmpty() ? QString() : reminders.first().text, text);
        if (reminders.isEmpty())
            return;
        // dismissed until something changes
        dismissReminder(b.db(), reminders.first());
        QVERIFY(shell::currentReminders(b.db(), store::Clock::today(), 7).isEmpty());
        // Adds a repayment of 1.00 in stored units. The dismissal covered the loan only as it
        // stood then, so the changed loan is shown again.
        b.db().execScript(QStringLiteral("UPDATE s_jie_c SET j_ruMoney = j_ruMoney + 10000"));
        QCOMPARE(shell::currentReminders(b.db(), store::Clock::today(), 7).size(), 1);
    }

    void loanRemindersInOrder() {
        // lent loans first, then borrowed ones, each earliest day first and in order of entry on one day
        Book b;
        // The table name is put in as text because SQL cannot bind an identifier. The same amount
        // goes into the lent and the open column, so nothing counts as repaid.
        const auto add = [&](const char* table, const char* day, const char* who) {
            b.db().prepare(QStringLiteral("INSERT INTO %1 (j_date, z_id, j_chuMoney, j_yuMoney, j_shoudate, j_jiege, "
                                          "j_jiekuanren) VALUES ('2025-06-01', :a, :m, :m, :d, :w, :u)")
                               .arg(QLatin1String(table)))
                .bind(":a", b.account)
                .bind(":m", yuan("10"))
                .bind(":d", QString::fromLatin1(day))
                .bind(":w", QString::fromUtf8(who))
                .bind(":u", b.member)
                .exec();
        };
        // Entered out of order on purpose: neither the order of entry nor one sort by day over
        // both tables would give the expected list. 甲 and 丙 share a day and keep their order of
        // entry.
        add("s_jie_r", "2025-12-01", "丁");
        add("s_jie_c", "2026-01-05", "甲");
        add("s_jie_c", "2025-11-30", "乙");
        add("s_jie_c", "2026-01-05", "丙");
        add("s_jie_r", "2025-11-01", "戊");
        QStringList texts;
        for (const auto& r : shell::currentReminders(b.db(), store::Clock::today(), 7))
            texts << r.text;
        QCOMPARE(texts, QStringList({"乙 应还 10.00，已逾期 32 天", "甲 应还 10.00，4 天后到期", "丙 应还 10.00，4 天后到期",
                                     "应还给 戊 10.00，已逾期 61 天", "应还给 丁 10.00，已逾期 31 天"}));
    }

    // Both limits are tested on either side: 799.9 of 1000 is not rounded up to 80 %, and spending
    // exactly 1000 is still within the budget, while 1000.1 is over it.
    void budgetReminders_data() {
        QTest::addColumn<QString>("spent");
        QTest::addColumn<QString>("text");
        QTest::newRow("79.99 %") << "799.9" << "";
        QTest::newRow("80 %") << "800" << "本月「居住」已用预算的 80%（800.00 / 1000.00）";
        QTest::newRow("100 %") << "1000" << "本月「居住」已用预算的 100%（1000.00 / 1000.00）";
        QTest::newRow("100.01 %") << "1000.1" << "本月「居住」已超支 0.10（预算 1000.00）";
    }
    void budgetReminders() {
        QFETCH(QString, spent);
        QFETCH(QString, text);
        Book b;
        // The budget belongs to the top category, while the entries are booked on its subcategory,
        // so spending has to be added up through f_id.
        const qint64 top = b.db().scalarInt(QStringLiteral("SELECT f_id FROM s_fl_z WHERE id = %1").arg(b.rent));
        // An update, not an insert: it needs a budget row for the category to be there already.
        b.db().prepare(QStringLiteral("UPDATE s_yushuan SET y_money = :m WHERE f_id = :f"))
            .bind(":f", top)
            .bind(":m", yuan("1000"))
            .exec();
        b.tdb.addEntry(false, b.rent, yuan(spent.toLatin1().constData()), d("2026-01-01"), b.member, b.account);
        // One day before the month starts; if it were counted, each row would be far over budget.
        b.tdb.addEntry(false, b.rent, yuan("5000"), d("2025-12-31"), b.member, b.account); // last month
        const auto reminders = shell::currentReminders(b.db(), store::Clock::today(), 7);
        QCOMPARE(reminders.isEmpty() ? QString() : reminders.first().text, text);
    }

    void planReminder() {
        Book b;
        // Only the first plan ends within the 7 days, on 6 January, five days ahead. The second
        // ends 19 days ahead and the third ended yesterday; unlike a loan, a plan that is over
        // gives no reminder. 30000000 units are 3000.00.
        b.db().execScript(QStringLiteral("INSERT INTO s_jihua_z (j_name, j_sdate, j_edate, j_jine) VALUES "
                                         "('装修', '2025-12-01', '2026-01-06', 30000000), "
                                         "('旅游', '2025-12-01', '2026-01-20', 30000000), "
                                         "('已过', '2025-11-01', '2025-12-31', 30000000)"));
        const auto reminders = shell::currentReminders(b.db(), store::Clock::today(), 7);
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(reminders.first().text, QStringLiteral("支出计划「装修」还差 3000.00，5 天后结束"));
    }
};

QTEST_MAIN(TestRecurring)
#include "test_recurring.moc"
