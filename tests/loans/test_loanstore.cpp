/*
 * Tests the storage of loans and repayments in both directions, lent and borrowed, against a real
 * test database. Most tests build their own Household, write through its helpers or the loans
 * functions, and read the result back. The direction passed to each call picks the pair of tables
 * it works on. A loan's repaid and remaining amounts are expected to follow each repayment at
 * once, while account balances change only when they are recomputed. The keyword test alone shares
 * one Household between its data rows.
 */
#include "testdb.h"

#include "loans/loanstore.h"
#include "store/recalc.h"

#include <QTest>
#include <memory>

using loans::LoanDirection;
using store::Money;

// Lets QTest carry these types in data columns, which hold their values as QVariant. The macro has
// to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(loans::LoanDirection)
Q_DECLARE_METATYPE(store::Money)

namespace {

// A fixed day keeps the date ranges in the searches independent of the clock.
const QDate Day(2024, 6, 15);

// Seeds one member and two accounts. Members are initialised in the order they are declared, so
// `t` must stay first: the initialisers after it write to that database.
struct Household {
    TestDb t;
    qint64 member = t.addMember(QStringLiteral("张三"));
    qint64 cash = t.addAccount(QStringLiteral("现金"), yuan("1000"));
    qint64 bank = t.addAccount(QStringLiteral("工商银行"), yuan("500"));

    // An account of 0 stands for the cash account. The expected date follows the loan's own date
    // by one month, so a loan on 2024-06-15 is expected back on 2024-07-15.
    qint64 loan(LoanDirection dir, Money amount, const QString& note = QString(), qint64 account = 0,
                const QDate& day = Day) {
        loans::LoanInput in;
        in.date = day;
        in.accountId = account ? account : cash;
        in.amount = amount;
        in.expectedDate = day.addMonths(1);
        in.counterpart = QStringLiteral("李四");
        in.memberId = member;
        in.note = note;
        return loans::insertLoan(t.db(), dir, in);
    }
    // Repayments are always dated Day; as with loans, an account of 0 means cash. The returned id
    // is the repayment's, not the loan's.
    qint64 repay(LoanDirection dir, qint64 loanId, Money amount, qint64 account = 0) {
        loans::RepaymentInput in;
        in.loanId = loanId;
        in.date = Day;
        in.accountId = account ? account : cash;
        in.amount = amount;
        in.payer = QStringLiteral("李四");
        return loans::insertRepayment(t.db(), dir, in);
    }
    // Dereferences the result unchecked, so the id must belong to a loan that still exists in this
    // direction.
    loans::Loan read(LoanDirection dir, qint64 id) { return *loans::readLoan(t.db(), dir, id); }
    // Searches from 2024-05-16 to 2024-06-15 and keeps the order the search returns, which the
    // ordering test relies on.
    QList<qint64> listed(LoanDirection dir, const QString& keyword = QString()) {
        QList<qint64> ids;
        auto s = loans::searchLoans(t.db(), dir, {Day.addDays(-30), Day, keyword});
        while (s.next())
            ids << s.integer("id");
        return ids;
    }
    // Reads the balance stored with the account, so call store::RecalcAccountBalances first to see
    // the effect of loans and repayments. An unknown account gives a default Money, not an error.
    Money balance(qint64 account) {
        auto s = t.db().prepare(QStringLiteral("SELECT z_yue FROM s_zhanghu WHERE id = :id"));
        s.bind(":id", account);
        return s.next() ? s.money(0) : Money();
    }
};

// Makes a test run once per direction; the test picks the value up with QFETCH under the name
// "dir".
void addDirections() {
    QTest::addColumn<LoanDirection>("dir");
    QTest::newRow("lent") << LoanDirection::Lent;
    QTest::newRow("borrowed") << LoanDirection::Borrowed;
}

} // namespace

class TestLoanStore : public QObject {
    Q_OBJECT
    // one household for the whole keyword table: the searches only read
    std::unique_ptr<Household> keywordHousehold_;
    // Ids in the order the loans were created, so that a position here is the index used in the
    // "matches" column.
    QList<qint64> keywordLoans_;

private slots:
    void repaidAndRemainingFollowTheRepayments_data() { addDirections(); }
    // Follows one loan through its whole life: partial repayments, overpayment, a changed amount,
    // a refused deletion, and removal once its repayments are gone.
    void repaidAndRemainingFollowTheRepayments() {
        QFETCH(LoanDirection, dir);
        Household h;
        const qint64 id = h.loan(dir, yuan("1000"));
        QCOMPARE(h.read(dir, id).repaid, Money());
        QCOMPARE(h.read(dir, id).remaining, yuan("1000"));

        h.repay(dir, id, yuan("100"));
        h.repay(dir, id, yuan("50.5"));
        const qint64 last = h.repay(dir, id, yuan("0.25"));
        // The recomputed total must be 100 + 50.5 + 0.25 = 150.75, leaving 1000 - 150.75 = 849.25.
        loans::RecalcLoanRepaid(h.t.db(), dir, id);
        QCOMPARE(h.read(dir, id).repaid, yuan("150.75"));
        QCOMPARE(h.read(dir, id).remaining, yuan("849.25"));

        // more than remains is taken as it is: the remainder goes negative
        const qint64 big = h.repay(dir, id, yuan("900"));
        // 849.25 - 900 = -50.75, read without a recomputation: inserting the repayment has to
        // update the loan by itself.
        QCOMPARE(h.read(dir, id).remaining, yuan("-50.75"));

        // a new amount keeps what was repaid
        loans::LoanInput in = h.read(dir, id);
        // Starting from the stored loan leaves its other fields unchanged when it is saved. Repaid
        // is then 150.75 + 900 = 1050.75, and remaining 2000 - 1050.75 = 949.25.
        in.amount = yuan("2000");
        loans::updateLoan(h.t.db(), dir, id, in);
        QCOMPARE(h.read(dir, id).repaid, yuan("1050.75"));
        QCOMPARE(h.read(dir, id).remaining, yuan("949.25"));

        // the loan is kept while it has repayments; without them its amounts return to the start
        QVERIFY(!loans::deleteLoan(h.t.db(), dir, id));
        QCOMPARE(h.t.count(QString::fromLatin1(loans::traits(dir).loanTable)), 1);
        // The ids are collected before anything is deleted, so the query is not stepping through a
        // table that changes under it.
        auto all = h.t.db().prepare(
            QStringLiteral("SELECT id FROM %1").arg(QString::fromLatin1(loans::traits(dir).repaymentTable)));
        QList<qint64> ids;
        while (all.next())
            ids << all.integer(0);
        QCOMPARE(ids.size(), 4);
        QVERIFY(ids.contains(last) && ids.contains(big));
        // Deleting a repayment reports the loan it belonged to and takes its amount off that loan,
        // again without a separate recomputation.
        for (qint64 r : ids)
            QCOMPARE(loans::deleteRepayment(h.t.db(), dir, r), std::optional<qint64>(id));
        QCOMPARE(h.read(dir, id).repaid, Money());
        QCOMPARE(h.read(dir, id).remaining, yuan("2000"));
        QVERIFY(loans::deleteLoan(h.t.db(), dir, id));
        QCOMPARE(h.t.count(QString::fromLatin1(loans::traits(dir).loanTable)), 0);
    }

    // Equal ids in both directions make a mix-up of tables visible: the repayment of 40 may touch
    // only the lent loan. The borrowed one can therefore be deleted, while the lent one is
    // refused.
    void directionsKeepTheirOwnTables() {
        Household h;
        const qint64 lent = h.loan(LoanDirection::Lent, yuan("100"));
        const qint64 borrowed = h.loan(LoanDirection::Borrowed, yuan("300"));
        QCOMPARE(lent, borrowed); // both tables start at id 1: only the table tells them apart
        h.repay(LoanDirection::Lent, lent, yuan("40"));
        QCOMPARE(h.read(LoanDirection::Lent, lent).repaid, yuan("40"));
        QCOMPARE(h.read(LoanDirection::Borrowed, borrowed).repaid, Money());
        QVERIFY(loans::deleteLoan(h.t.db(), LoanDirection::Borrowed, borrowed));
        QVERIFY(!loans::deleteLoan(h.t.db(), LoanDirection::Lent, lent));
    }

    void recalcRepairsAStaleLoan() {
        Household h;
        const qint64 id = h.loan(LoanDirection::Lent, yuan("100"));
        // Writes past the loans functions so that the stored totals go stale. Amounts are stored
        // as whole ten-thousandths, so 300000 reads back as 30. The UPDATE has no WHERE clause,
        // which is harmless here because the table holds a single loan.
        h.t.db().execScript(QStringLiteral("INSERT INTO s_jie_c_h (h_jid, h_jine, h_zid) VALUES (%1, 300000, 1);"
                                           "UPDATE s_jie_c SET j_ruMoney = 999, j_yuMoney = 7")
                                .arg(id));
        loans::RecalcLoanRepaid(h.t.db(), LoanDirection::Lent, id);
        QCOMPARE(h.read(LoanDirection::Lent, id).repaid, yuan("30"));
        QCOMPARE(h.read(LoanDirection::Lent, id).remaining, yuan("70"));
    }

    // Changing a repayment's loan must refresh the old loan as well as the new one: a goes back to
    // 100, and b drops to 100 - 60 = 40.
    void aRepaymentMovedToAnotherLoanUpdatesBoth() {
        Household h;
        const qint64 a = h.loan(LoanDirection::Lent, yuan("100"));
        const qint64 b = h.loan(LoanDirection::Lent, yuan("100"));
        const qint64 r = h.repay(LoanDirection::Lent, a, yuan("60"));
        loans::RepaymentInput in = *loans::readRepayment(h.t.db(), LoanDirection::Lent, r);
        in.loanId = b;
        loans::updateRepayment(h.t.db(), LoanDirection::Lent, r, in);
        QCOMPARE(h.read(LoanDirection::Lent, a).remaining, yuan("100"));
        QCOMPARE(h.read(LoanDirection::Lent, b).remaining, yuan("40"));
    }

    // No loan or repayment exists here, so id 42 matches nothing. Updates report that by throwing,
    // whereas deleting a repayment returns an empty optional.
    void savingAGoneRecordFails() {
        Household h;
        loans::LoanInput in;
        in.amount = yuan("1");
        QVERIFY_THROWS_EXCEPTION(store::DbError, loans::updateLoan(h.t.db(), LoanDirection::Lent, 42, in));
        loans::RepaymentInput r;
        QVERIFY_THROWS_EXCEPTION(store::DbError, loans::updateRepayment(h.t.db(), LoanDirection::Lent, 42, r));
        QCOMPARE(loans::deleteRepayment(h.t.db(), LoanDirection::Lent, 42), std::nullopt);
    }

    void loansOfDeletedMembersOrAccountsAreNotListed_data() {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("listed");
        QTest::newRow("nothing deleted") << QString() << true;
        QTest::newRow("member deleted") << QStringLiteral("DELETE FROM s_user") << false;
        // Cash is the account the loan helper uses by default, so this deletion hits both loans.
        QTest::newRow("account deleted") << QStringLiteral("DELETE FROM s_zhanghu WHERE z_name = '现金'") << false;
    }
    void loansOfDeletedMembersOrAccountsAreNotListed() {
        QFETCH(QString, deletion);
        QFETCH(bool, listed);
        Household h;
        const qint64 lent = h.loan(LoanDirection::Lent, yuan("10"));
        const qint64 borrowed = h.loan(LoanDirection::Borrowed, yuan("10"));
        if (!deletion.isEmpty())
            h.t.db().execScript(deletion);
        for (LoanDirection dir : {LoanDirection::Lent, LoanDirection::Borrowed}) {
            QCOMPARE(h.listed(dir).contains(dir == LoanDirection::Lent ? lent : borrowed), listed);
            // The sum has to leave out the same loans as the list, or the total would not match
            // the rows shown.
            QCOMPARE(loans::sumRemaining(h.t.db(), dir, {Day.addDays(-30), Day, QString()}),
                     listed ? yuan("10") : Money());
        }
    }

    // Both ends of the range count: the loans 30 days back and on Day are in, those 31 days back
    // and one day ahead are out. Loans of the same day come with the later one first, and the sum
    // is 2 + 3 + 4 = 9.
    void listCoversTheRangeNewestFirst() {
        Household h;
        const LoanDirection dir = LoanDirection::Borrowed;
        h.loan(dir, yuan("1"), QString(), 0, Day.addDays(-31));
        const qint64 first = h.loan(dir, yuan("2"), QString(), 0, Day.addDays(-30));
        const qint64 sameDayA = h.loan(dir, yuan("3"));
        const qint64 sameDayB = h.loan(dir, yuan("4"));
        h.loan(dir, yuan("5"), QString(), 0, Day.addDays(1));
        QCOMPARE(h.listed(dir), (QList<qint64>{sameDayB, sameDayA, first}));
        QCOMPARE(loans::sumRemaining(h.t.db(), dir, {Day.addDays(-30), Day, QString()}), yuan("9"));
    }

    // A keyword is looked up in member, account, note and other party joined without separators.
    // Loan 0 reads 张三工商银行房租李四, so a keyword may span the border between two fields.
    void keywordMatchesTheJoinedTextsLiterally_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("matches"); // which of the loans below: 0 plain, 1 odd note, 2 no note
        QTest::newRow("member name") << QStringLiteral("张三") << QList<int>{0, 1};
        QTest::newRow("end of member, start of account") << QStringLiteral("三工商") << QList<int>{0};
        QTest::newRow("end of account, start of note") << QStringLiteral("银行房租") << QList<int>{0};
        QTest::newRow("end of note, start of other party") << QStringLiteral("房租李") << QList<int>{0};
        QTest::newRow("all four") << QStringLiteral("张三工商银行房租李四") << QList<int>{0};
        // As a wildcard, this would match loan 0 too; the same goes for the underscore below.
        QTest::newRow("percent is literal") << QStringLiteral("%") << QList<int>{1};
        QTest::newRow("underscore is literal") << QStringLiteral("_") << QList<int>{1};
        QTest::newRow("quote") << QStringLiteral("'") << QList<int>{1};
        QTest::newRow("latin letters ignore case") << QStringLiteral("ATM") << QList<int>{1};
        QTest::newRow("emoji") << QStringLiteral("😀") << QList<int>{1};
        QTest::newRow("no match") << QStringLiteral("王五") << QList<int>{};
    }
    void keywordMatchesTheJoinedTextsLiterally() {
        QFETCH(QString, keyword);
        QFETCH(QList<int>, matches);
        const LoanDirection dir = LoanDirection::Lent;
        // Built by whichever data row runs first and reused by the rest, so no row may change the
        // data.
        if (!keywordHousehold_) {
            keywordHousehold_ = std::make_unique<Household>();
            Household& h = *keywordHousehold_;
            // Braced initialisers run from left to right, which fixes the indexes 0, 1 and 2.
            keywordLoans_ = {h.loan(dir, yuan("1"), QStringLiteral("房租"), h.bank),
                             h.loan(dir, yuan("2"), QStringLiteral("atm 取 50%_'😀")), h.loan(dir, yuan("3"))};
            // a loan without a note (NULL) drops out of every keyword search
            h.t.db().execScript(
                QStringLiteral("UPDATE s_jie_c SET j_other = NULL WHERE id = %1").arg(keywordLoans_[2]));
        }
        Household& h = *keywordHousehold_;
        const QList<qint64>& ids = keywordLoans_;
        QList<qint64> expected;
        for (int i : matches)
            expected << ids[i];
        QList<qint64> got = h.listed(dir, keyword);
        // The search lists later loans first, while the expected ids ascend.
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
        QCOMPARE(h.listed(dir).size(), 3); // without a keyword all three are there
    }

    // Loans move money between the family and the outside; repayments move it back.
    void loansAndRepaymentsChangeAccountBalances_data() {
        QTest::addColumn<LoanDirection>("dir");
        QTest::addColumn<Money>("cashBalance"); // the loan's account, opening 1000
        QTest::addColumn<Money>("bankBalance"); // the repayment's account, opening 500
        // Lending takes 300 from cash (1000 - 300) and the repayment adds 120.5 to the bank (500 +
        // 120.5). Borrowing reverses both signs: 1300 and 379.5.
        QTest::newRow("lent") << LoanDirection::Lent << yuan("700") << yuan("620.5");
        QTest::newRow("borrowed") << LoanDirection::Borrowed << yuan("1300") << yuan("379.5");
    }
    void loansAndRepaymentsChangeAccountBalances() {
        QFETCH(LoanDirection, dir);
        QFETCH(Money, cashBalance);
        QFETCH(Money, bankBalance);
        Household h;
        const qint64 id = h.loan(dir, yuan("300"));
        h.repay(dir, id, yuan("120.5"), h.bank);
        store::RecalcAccountBalances(h.t.db());
        QCOMPARE(h.balance(h.cash), cashBalance);
        QCOMPARE(h.balance(h.bank), bankBalance);

        // editing the loan's amount and deleting the repayment show on the next recomputation
        loans::LoanInput in = h.read(dir, id);
        in.amount = yuan("100");
        loans::updateLoan(h.t.db(), dir, id, in);
        auto r = h.t.db().prepare(
            QStringLiteral("SELECT id FROM %1").arg(QString::fromLatin1(loans::traits(dir).repaymentTable)));
        // The household has just one repayment, so the first row is the one to delete.
        QVERIFY(r.next());
        loans::deleteRepayment(h.t.db(), dir, r.integer(0));
        store::RecalcAccountBalances(h.t.db());
        const Money sign = dir == LoanDirection::Lent ? yuan("-1") : yuan("1");
        // With the loan now at 100, cash is 900 when lent and 1100 when borrowed; the bank is back
        // at its opening 500.
        QCOMPARE(h.balance(h.cash), yuan("1000") + *sign.times(yuan("100")));
        QCOMPARE(h.balance(h.bank), yuan("500"));
    }

    void typedTextsAreStoredAsTyped() {
        Household h;
        // Mixes quotes, LIKE wildcards, an emoji and SQL punctuation, all of which must come back
        // unchanged.
        const QString odd = QStringLiteral("O'Brien \"%_\" 😀;--");
        loans::LoanInput in;
        in.date = Day;
        in.accountId = h.cash;
        in.amount = yuan("1");
        in.counterpart = odd;
        in.memberId = h.member;
        in.note = odd;
        const qint64 id = loans::insertLoan(h.t.db(), LoanDirection::Borrowed, in);
        QCOMPARE(h.read(LoanDirection::Borrowed, id).counterpart, odd);
        QCOMPARE(h.read(LoanDirection::Borrowed, id).note, odd);
        QCOMPARE(h.t.count(QStringLiteral("s_jie_r")), 1);
    }
};

// Runs without a GUI application. The .moc include below is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestLoanStore)
#include "test_loanstore.moc"
