/*
 * Runs bills through the import pipeline against a test database and checks what lands in the
 * entry tables. The path is the same throughout: bytes go through readBillData to a Bill,
 * planImport turns that into an ImportPlan with an account, a member and a category or skip reason
 * per line, and runImport writes the plan. A plan reflects the database at the time it was made,
 * so the tests plan again after an import or a rule change. Each test builds its own database, so
 * no state passes between them.
 */
#include "fixtures.h"
#include "testdb.h"

#include "exchange/billreader.h"
#include "exchange/importer.h"
#include "exchange/importrules.h"
#include "exchange/textdecode.h"

#include "store/recalc.h"

#include <QTest>

using namespace exchange;
using store::EntryKind;

namespace {

// Every row of both entry tables with the names of its category, member and account, sorted.
QStringList entries(TestDb& t) {
    // Ordered by date and then amount, so rows that agree in both have no fixed order; expected
    // lists must avoid such ties.
    QStringList out;
    auto s = t.db().prepare(
        QStringLiteral("SELECT '收', s_date, f_name, s_jine, s_name, z_name, s_other FROM v_shouru UNION ALL "
                       "SELECT '支', s_date, f_name, s_jine, s_name, z_name, s_other FROM v_zhichu ORDER BY 2, 4"));
    // The many-argument form of arg fills the markers in one pass, so a note that itself contains
    // %1 is not expanded. Amounts lose trailing zeros: 25.50 yuan appears as 25.5.
    while (s.next())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(s.text(0), s.text(1), s.text(2), s.money(3).toPlain(), s.text(4), s.text(5), s.text(6));
    return out;
}

// The whole content of the tables an import writes, to compare before and after.
QString snapshot(TestDb& t) {
    QString out = entries(t).join(QLatin1Char('\n'));
    // Besides the entries, an import may create categories, change balances and create its own
    // tables. The count over sqlite_master makes a table left behind by a rolled-back import show
    // up too. COALESCE turns the NULL that SUM gives for an empty table into 0.
    for (const char* sql :
         {"SELECT COUNT(*) FROM s_fl_z", "SELECT COUNT(*) FROM s_fl_s", "SELECT COALESCE(SUM(z_yue),0) FROM s_zhanghu",
          "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'x_import%'"})
        out += QStringLiteral("|%1").arg(t.db().scalarInt(QString::fromLatin1(sql)));
    return out;
}

// Members initialise in the order they are declared, so t has to stay first: the accounts and
// members below are inserted into it.
struct Fixture {
    TestDb t{TestDb::Content::Starting};
    qint64 bank = t.addAccount(QStringLiteral("招商银行"));
    qint64 mum = t.addMember(QStringLiteral("妈妈"));

    // Encoded as GB18030, so the bill passes through text decoding as well; tests wanting UTF-8
    // call readBillData themselves.
    Bill alipay() { return readBillData(encodeGb18030(fixtures::alipayNew())); }
};

} // namespace

class TestImporter : public QObject {
    Q_OBJECT
private slots:
    void alipayLinesLandInTheirColumns() {
        Fixture f;
        ImportPlan plan = planImport(f.t.db(), f.alipay(), QStringLiteral("妈妈"));
        QCOMPARE(plan.accountId, f.bank); // named like the bill's payment method
        QCOMPARE(plan.memberId, f.mum);
        // The bill has five lines: two expenses and one income are written, one line is neutral
        // and one closed, so 3 + 2 accounts for them all.
        const ImportSummary done = runImport(f.t.db(), plan);
        QCOMPARE(done.imported, 3);
        QCOMPARE(done.skipped.value(SkipReason::Neutral), 1);
        QCOMPARE(done.skipped.value(SkipReason::Closed), 1);
        QCOMPARE(summaryText(done), QStringLiteral("导入 3 行，跳过 2 行（不计收支 1 行，交易关闭或退款 1 行）。"));
        QCOMPARE(entries(f.t), QStringList({
                                   "支|2024-03-05|待分类|25.5|妈妈|招商银行|示例面馆 牛肉面",
                                   "收|2024-03-06|待分类|100|妈妈|招商银行|张三 红包",
                                   "支|2024-03-09|待分类|4|妈妈|招商银行|示例地铁 地铁票,单程 早高峰",
                               }));
        // One recomputation at the end: the balance already holds the imported lines.
        QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT z_yue FROM s_zhanghu WHERE id=%1").arg(f.bank)),
                 yuan("70.50").units());
        // The unsorted lines' sub-category was made once per kind, with its budget row.
        QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM s_fl_z WHERE f_name='待分类'")), 1);
        // The join finds the budget row through the category named 导入账单, not through 待分类, the name
        // the entries carry.
        QCOMPARE(f.t.db().scalarInt(QStringLiteral(
                     "SELECT COUNT(*) FROM s_yushuan y JOIN s_fl_z c ON c.id=y.f_id WHERE c.f_name='导入账单'")),
                 1);
    }

    void importLeavesEveryAccountsFiguresRight() {
        // Only the accounts an import writes to are summed again when all figures were right
        // before; otherwise every account is. Either way they match a full recomputation.
        for (const bool rightBefore : {true, false}) {
            Fixture f;
            // A second account the bill does not touch. It shows whether an import also repairs
            // figures that were wrong elsewhere.
            const qint64 cash = f.t.addAccount(QStringLiteral("现金"));
            store::RecalcAccountBalances(f.t.db());
            // Plain SQL adds the expense without updating z_yue, which leaves the cash account's
            // figures out of date. Amounts are stored in ten-thousandths of a yuan, so 120000 is
            // 12.00 yuan.
            f.t.db().execScript(QStringLiteral("INSERT INTO s_zhichu (f_fenleiid, s_jine, s_userid, s_zhanghuid, s_date) "
                                               "SELECT min(id), 120000, %1, %2, '2024-03-01' FROM s_fl_z WHERE f_id <> 0")
                                    .arg(f.mum)
                                    .arg(cash));
            if (rightBefore)
                store::RecalcAccountBalances(f.t.db());
            // Confirms the starting state of both rounds; otherwise they could exercise the same
            // path unnoticed.
            QCOMPARE(store::AccountBalancesUpToDate(f.t.db()), rightBefore);
            runImport(f.t.db(), planImport(f.t.db(), f.alipay()));
            QVERIFY(store::AccountBalancesUpToDate(f.t.db()));
            // Reads the stored totals ordered by id, so two lists can be compared position by
            // position.
            const auto figures = [&] {
                auto s = f.t.db().prepare(QStringLiteral("SELECT id, z_shouru, z_zhichu, z_zhuangzhang, z_yue FROM "
                                                         "s_zhanghu ORDER BY id"));
                QStringList rows;
                while (s.next())
                    rows << QStringLiteral("%1:%2,%3,%4,%5")
                                .arg(s.integer(0))
                                .arg(s.integer(1))
                                .arg(s.integer(2))
                                .arg(s.integer(3))
                                .arg(s.integer(4));
                return rows;
            };
            const QStringList after = figures();
            // Setting x_summed one behind x_changes makes the stored figures count as out of date,
            // so the next call sums again instead of keeping the values it is compared with.
            f.t.db().execScript(QStringLiteral("UPDATE x_balance_state SET x_summed = x_changes - 1"));
            store::RecalcAccountBalances(f.t.db());
            QCOMPARE(figures(), after);
            // Cash holds just the one expense of 12 yuan, so its balance is -120000 units in both
            // rounds, including the one where nothing had summed it before the import.
            QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT z_yue FROM s_zhanghu WHERE id=%1").arg(cash)),
                     -yuan("12").units());
        }
    }

    void secondImportAndOverlappingBillsAddNothing() {
        Fixture f;
        runImport(f.t.db(), planImport(f.t.db(), f.alipay()));
        const QStringList once = entries(f.t);
        // Planned after the first import, so the three written lines are already recognised here;
        // running a plan with nothing to import is allowed and must change nothing.
        const ImportPlan again = planImport(f.t.db(), f.alipay());
        QCOMPARE(summarize(again).imported, 0);
        QCOMPARE(summarize(again).skipped.value(SkipReason::Duplicate), 3);
        runImport(f.t.db(), again);
        QCOMPARE(entries(f.t), once);

        // Lines without order numbers: the same bank file twice, then one that overlaps it.
        runImport(f.t.db(), planImport(f.t.db(), readBillData(fixtures::bankCsv().toUtf8())));
        const int before = entries(f.t).size();
        QString overlap = fixtures::bankCsv();
        overlap += QStringLiteral("20240604;电费;;88.00;8754.70;供电公司\n");
        // The first bank file was UTF-8 and this one is GB18030, so lines can only match by their
        // decoded content, not by their bytes. Three lines are known and the appended one is new,
        // hence before + 1.
        const ImportSummary s = runImport(f.t.db(), planImport(f.t.db(), readBillData(encodeGb18030(overlap))));
        QCOMPARE(s.imported, 1);
        QCOMPARE(s.skipped.value(SkipReason::Duplicate), 3);
        QCOMPARE(entries(f.t).size(), before + 1);
    }

    void failureOnTheLastLineLeavesEverythingAsItWas() {
        Fixture f;
        // The engine refuses the last line's amount (4.00 yuan) half way through the import.
        f.t.db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON s_zhichu WHEN NEW.s_jine = 40000 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Taken before planning, so anything planImport itself left in the database would show up
        // as a difference too.
        const QString before = snapshot(f.t);
        const ImportPlan plan = planImport(f.t.db(), f.alipay());
        QVERIFY_THROWS_EXCEPTION(store::DbError, runImport(f.t.db(), plan));
        // The earlier lines had been inserted when the trigger fired, so equality here needs the
        // whole import undone, with its categories and tables.
        QCOMPARE(snapshot(f.t), before);
        // And it can run again once the cause is gone: nothing was remembered as imported.
        f.t.db().execScript(QStringLiteral("DROP TRIGGER refuse"));
        QCOMPARE(runImport(f.t.db(), planImport(f.t.db(), f.alipay())).imported, 3);
    }

    void cancelLeavesEverythingAsItWas() {
        Fixture f;
        const QString before = snapshot(f.t);
        // The callback returns true to go on. The first call yields 1 < 2 and continues, the
        // second 2 < 2 and cancels.
        int asked = 0;
        QVERIFY_THROWS_EXCEPTION(ImportCancelled, runImport(f.t.db(), planImport(f.t.db(), f.alipay()), [&](int, int) {
                                     return ++asked < 2; // cancelled after the lines, before the commit
                                 }));
        QCOMPARE(snapshot(f.t), before);
    }

    void chosenCategoriesBecomeRulesForTheNextImport() {
        Fixture f;
        ImportPlan plan = planImport(f.t.db(), f.alipay());
        // The result is dereferenced unchecked, so the named categories have to exist in the
        // starting content.
        const qint64 lunch = *plan.categoryByName(EntryKind::Expense, QStringLiteral("午餐"));
        const qint64 redPacket = *plan.categoryByName(EntryKind::Income, QStringLiteral("红包礼金"));
        plan.choose(0, lunch);     // 示例面馆
        plan.choose(1, redPacket); // 张三
        plan.choose(2, lunch);     // neutral: takes no choice
        QCOMPARE(plan.lines[2].chosenByUser, false);
        runImport(f.t.db(), plan);

        const QList<ImportRule> rules = loadRules(f.t.db());
        QCOMPARE(rules.size(), 2);
        QCOMPARE(rules[0].text, QStringLiteral("张三"));
        QCOMPARE(rules[0].categoryName, QStringLiteral("红包礼金"));

        // A new bill from the same counterparties: the rules choose; a keyword rule also applies.
        store::Transaction tx(f.t.db());
        // The counterparty is left empty and only the keyword 地铁 given, so this rule matches by
        // text. It has to be committed before the next plan is made.
        learnRule(f.t.db(), EntryKind::Expense, QString(), QStringLiteral("地铁"),
                  *plan.categoryByName(EntryKind::Expense, QStringLiteral("公交地铁")));
        tx.commit();
        // Shifting 20240305 to 20240405, and the other two days likewise, makes these lines differ
        // from the ones already imported.
        QString next = fixtures::alipayNew();
        next.replace(QStringLiteral("20240305"), QStringLiteral("20240405"))
            .replace(QStringLiteral("20240306"), QStringLiteral("20240406"));
        next.replace(QStringLiteral("20240309"), QStringLiteral("20240409"));
        const ImportPlan second = planImport(f.t.db(), readBillData(next.toUtf8()));
        QCOMPARE(second.categoryName(EntryKind::Expense, second.lines[0].categoryId), QStringLiteral("午餐"));
        QCOMPARE(second.categoryName(EntryKind::Income, second.lines[1].categoryId), QStringLiteral("红包礼金"));
        // Makes sure index 4 is the metro line before its category is checked, since no
        // counterparty rule exists for it and only the keyword can have chosen.
        QCOMPARE(second.bill(4).counterparty, QStringLiteral("示例地铁"));
        QCOMPARE(second.categoryName(EntryKind::Expense, second.lines[4].categoryId), QStringLiteral("公交地铁"));

        // Deleted rules no longer apply.
        for (const ImportRule& r : loadRules(f.t.db()))
            deleteRule(f.t.db(), r.id);
        const ImportPlan third = planImport(f.t.db(), readBillData(next.toUtf8()));
        QCOMPARE(third.lines[0].categoryId, UnsortedCategory);
    }

    void sourceCategoriesMatchSubCategoryNames() {
        Fixture f;
        const ImportPlan plan = planImport(f.t.db(), readBillData(fixtures::qif().toUtf8()));
        // Holds one text per plan line: the category name if it will be imported, otherwise the
        // title of its skip reason.
        QStringList cats;
        for (const PlanLine& l : plan.lines)
            cats << (l.skip == SkipReason::None ? plan.categoryName(plan.bill(l).kind, l.categoryId)
                                                : skipReasonTitle(l.skip));
        QCOMPARE(cats, QStringList({"买菜", "工资", "日用品", "服装鞋帽", "不计收支"}));
        runImport(f.t.db(), plan);
        // The starting content has no entries, so the sums cover just the imported lines: 145 yuan
        // is 1450000 units.
        QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT SUM(s_jine) FROM s_zhichu")), yuan("145").units());
        QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT SUM(s_jine) FROM s_shouru")), yuan("1200").units());
    }

    void wechatBillsOfBothFormatsMeet() {
        Fixture f;
        const ImportSummary first = runImport(f.t.db(), planImport(f.t.db(), readBillData(fixtures::wechatXlsx())));
        QCOMPARE(first.imported, 2);
        // The CSV starts with the UTF-8 byte order mark, which must not disturb recognition of the
        // format. Its two payments are the ones the workbook brought, so both count as duplicates.
        const ImportPlan csv =
            planImport(f.t.db(), readBillData(QByteArrayLiteral("\xEF\xBB\xBF") + fixtures::wechatCsv().toUtf8()));
        QCOMPARE(summarize(csv).imported, 0);
        QCOMPARE(summarize(csv).skipped.value(SkipReason::Duplicate), 2);
    }

    void nothingIsWrittenWithoutAnAccount() {
        TestDb t;
        t.addMember(QStringLiteral("爸爸"));
        const ImportPlan plan = planImport(t.db(), readBillData(fixtures::qif().toUtf8()));
        // 0 stands for no account. Planning still succeeds, so a bill can be looked at, and it is
        // runImport that refuses.
        QCOMPARE(plan.accountId, 0);
        QVERIFY_THROWS_EXCEPTION(ImportError, runImport(t.db(), plan));
        QCOMPARE(t.count(QStringLiteral("s_zhichu")), 0);
    }
};

// A QCoreApplication is enough because no widget is used here. The moc include below is needed
// since the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestImporter)
#include "test_importer.moc"
