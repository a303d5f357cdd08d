/*
 * Fills a new book with an invented household whose size comes from HouseholdSize.
 * generateHousehold creates the database and its schema, then has one Household object add the
 * parts inside one transaction. The order matters: entries, transfers and loans refer to members
 * and accounts by row position, and entries take their categories from the ids collected while the
 * category trees were inserted. The parts share one seeded generator, so adding, removing or
 * moving a draw shifts the values drawn after it.
 */
#include "generator.h"

#include "store/database.h"
#include "store/entrykind.h"
#include "store/password.h"
#include "store/startingdb.h"

#include <QStringList>
#include <QVector>
#include <random>

namespace bench {

// The values follow the field order of HouseholdSize; all but the name are ints, so a swapped pair
// would still compile. 50,000 entries over ten years come to about 14 a day.
HouseholdSize familySize() {
    return {QStringLiteral("family"), 10, 50000, 2000, 200, 2000, 50};
}

HouseholdSize stressSize() {
    return {QStringLiteral("stress"), 30, 1000000, 20000, 2000, 20000, 500};
}

namespace {

struct Tree {
    QVector<qint64> subIds;
};

using CategoryTree = QList<QPair<QString, QStringList>>;

// Inserts a two-level tree, where f_id 0 marks a top category and another f_id is the parent's row
// id. It returns the subcategory ids alone, because entries are filed under subcategories. The
// table name goes in through arg() since SQL parameters can stand only for values.
Tree addCategories(store::Database& db, const QString& table, const CategoryTree& tree) {
    Tree t;
    auto top = db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (0, :n)").arg(table));
    auto sub = db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (:p, :n)").arg(table));
    for (const auto& [name, subs] : tree) {
        top.bind(":n", name).exec();
        // Read before the inner loop, since each subcategory insert changes lastInsertId().
        const qint64 parent = db.lastInsertId();
        for (const QString& s : subs) {
            sub.bind(":p", parent).bind(":n", s).exec();
            t.subIds << db.lastInsertId();
        }
    }
    return t;
}

const CategoryTree IncomeCategories{
    {QStringLiteral("工资收入"), {QStringLiteral("工资"), QStringLiteral("奖金"), QStringLiteral("加班费")}},
    {QStringLiteral("投资收入"), {QStringLiteral("利息"), QStringLiteral("股票基金"), QStringLiteral("理财收益")}},
    {QStringLiteral("其他收入"), {QStringLiteral("红包礼金"), QStringLiteral("报销"), QStringLiteral("兼职收入")}}};

const CategoryTree ExpenseCategories{
    {QStringLiteral("餐饮"),
     {QStringLiteral("早餐"), QStringLiteral("午餐"), QStringLiteral("晚餐"), QStringLiteral("买菜"),
      QStringLiteral("水果零食")}},
    {QStringLiteral("交通"),
     {QStringLiteral("公交地铁"), QStringLiteral("打车"), QStringLiteral("加油"), QStringLiteral("停车费")}},
    {QStringLiteral("居住"),
     {QStringLiteral("房租房贷"), QStringLiteral("物业费"), QStringLiteral("水电燃气"), QStringLiteral("宽带话费")}},
    {QStringLiteral("购物"), {QStringLiteral("服装鞋帽"), QStringLiteral("日用品"), QStringLiteral("家电数码")}},
    {QStringLiteral("医疗"), {QStringLiteral("看病"), QStringLiteral("药品")}},
    {QStringLiteral("教育"), {QStringLiteral("学费"), QStringLiteral("书籍"), QStringLiteral("培训")}},
    {QStringLiteral("娱乐"), {QStringLiteral("电影演出"), QStringLiteral("旅游"), QStringLiteral("运动健身")}},
    {QStringLiteral("人情"), {QStringLiteral("红包礼金"), QStringLiteral("请客吃饭")}}};

// anyOf() turns a position in this list or in Accounts into a row id (position 0 is id 1), so both
// lists must go whole into empty tables.
const QStringList Members{QStringLiteral("爸爸"), QStringLiteral("妈妈"), QStringLiteral("儿子"),
                          QStringLiteral("女儿")};
const QStringList Accounts{QStringLiteral("现金"), QStringLiteral("工资卡"), QStringLiteral("信用卡"),
                           QStringLiteral("存折"), QStringLiteral("支付宝"), QStringLiteral("微信零钱")};
const QStringList Others{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("舅舅"),
                         QStringLiteral("老同学")};
// The three empty strings leave about 23% of the notes blank (3 of 13). The benchmark's keyword
// searches look for 超市, so that note gives them rows to find.
const QStringList Notes{QString(),
                        QString(),
                        QString(),
                        QStringLiteral("超市"),
                        QStringLiteral("楼下小店"),
                        QStringLiteral("网购"),
                        QStringLiteral("和同事一起"),
                        QStringLiteral("周末"),
                        QStringLiteral("孩子学校"),
                        QStringLiteral("月底结算"),
                        QStringLiteral("老家"),
                        QStringLiteral("节日 100% 特价"),
                        QStringLiteral("O'Brien's café")};

// Writes one household into an empty book, part by part. Every random choice comes from one
// seeded generator, drawn in the same order each time, so that a size and a day give one book.
class Household {
public:
    // The span counts both end days. Ten years give 3,652 or 3,653 days, and offsets 0 to span_ -
    // 1 run from first_ to today.
    Household(store::Database& db, const HouseholdSize& size, const QDate& today)
        : db_(db), size_(size), first_(today.addYears(-size.years).addDays(1)), span_(int(first_.daysTo(today)) + 1) {}

    void addMembersAndAccounts() {
        db_.execScript(QStringLiteral("INSERT INTO sys_sys (id, isuser, ispwd, isji) VALUES (1, '', '', 0)"));
        auto addMember = db_.prepare(QStringLiteral("INSERT INTO s_user (s_name, s_pwd, s_other) VALUES (:n, :p, '')"));
        // Hashed once for all members, because argon2id is slow by design.
        const QString hash = store::MakePasswordHash(QStringLiteral("123456"));
        for (const QString& m : Members)
            addMember.bind(":n", m).bind(":p", hash).exec();
        auto addAccount =
            db_.prepare(QStringLiteral("INSERT INTO s_zhanghu (z_name, z_zero, z_other) VALUES (:n, :z, '')"));
        for (const QString& a : Accounts)
            addAccount.bind(":n", a).bind(":z", store::Money::fromYuan(1000 + pick(9000))).exec();
    }

    void addCategoriesAndBudgets() {
        // Both trees must be filled before addEntries runs: with an empty subIds, pick(0) would
        // divide by zero.
        income_ = addCategories(db_, QLatin1String(store::IncomeInfo.categories), IncomeCategories);
        expense_ = addCategories(db_, QLatin1String(store::ExpenseInfo.categories), ExpenseCategories);
        // Selects from the category table, so it has to follow the inserts above; each top
        // category gets the same budget.
        db_.execScript(
            QStringLiteral("INSERT INTO s_yushuan (f_id, y_money) SELECT id, 15000000 FROM s_fl_z WHERE f_id=0"));
    }

    void addEntries() {
        const QString insertEntry =
            QStringLiteral("INSERT INTO %1 (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
                           "VALUES (:c, :j, :u, :o, :a, :d)");
        auto addIncome = db_.prepare(insertEntry.arg(QLatin1String(store::IncomeInfo.entries)));
        auto addExpense = db_.prepare(insertEntry.arg(QLatin1String(store::ExpenseInfo.entries)));
        // dayInOrder() spreads i evenly: with 50,000 entries over 3,653 days, entry 0 gets offset
        // 0 and entry 49,999 gets 3,652, the last day. It multiplies in 64 bits because a million
        // entries times some 10,957 days overflows an int.
        for (int i = 0; i < size_.entries; ++i) {
            // About 12% are income. The kind is drawn first because it decides the statement, the
            // category tree and the typical amount.
            const bool isIncome = pick(100) < 12;
            auto& s = isIncome ? addIncome : addExpense;
            const Tree& tree = isIncome ? income_ : expense_;
            s.bind(":c", tree.subIds[pick(tree.subIds.size())])
                .bind(":j", amount(isIncome ? 3000 : 60))
                .bind(":u", anyOf(Members))
                .bind(":o", Notes[pick(Notes.size())])
                .bind(":a", anyOf(Accounts))
                .bind(":d", dayInOrder(i, size_.entries))
                .exec();
        }
    }

    void addTransfers() {
        auto addTransfer = db_.prepare(QStringLiteral("INSERT INTO s_zhanghuzz (other, zxmoney, zdate, zh1, zh2) "
                                                      "VALUES (:o, :m, :d, :a, :b)"));
        for (int i = 0; i < size_.transfers; ++i)
            addTransfer.bind(":o", Notes[pick(Notes.size())])
                .bind(":m", amount(500))
                .bind(":d", dayInOrder(i, size_.transfers))
                .bind(":a", anyOf(Accounts))
                .bind(":b", anyOf(Accounts))
                .exec();
    }

    // Half the loans lent ("c"), half borrowed ("r"), each with its repayments.
    void addLoans(const QString& dir) {
        // :m stands twice in the statement, so one bind sets both the loan's amount and what
        // remains of it. The repaid sum starts at 0 until the UPDATE at the end.
        auto addLoan = db_.prepare(
            QStringLiteral("INSERT INTO s_jie_%1 (j_date, z_id, j_chuMoney, j_ruMoney, j_yuMoney, j_shoudate, j_jiege, "
                           "j_jiekuanren, j_other) VALUES (:d, :a, :m, 0, :m, :s, :g, :u, :o)")
                .arg(dir));
        auto addRepayment =
            db_.prepare(QStringLiteral("INSERT INTO s_jie_%1_h (h_jid, h_date, h_jine, h_name, h_other, h_zid) "
                                       "VALUES (:j, :d, :m, :n, :o, :a)")
                            .arg(dir));
        // Repayments are divided by the full loan count because they cover both directions: 200
        // loans and 2,000 repayments give 100 loans here with 10 repayments each. The guard also
        // keeps a count of zero out of the division.
        const int loans = size_.loans / 2;
        const int perLoan = loans > 0 ? size_.repayments / size_.loans : 0;
        for (int i = 0; i < loans; ++i) {
            const QDate day = randomDay();
            const qint64 account = anyOf(Accounts);
            addLoan.bind(":d", day)
                .bind(":a", account)
                .bind(":m", store::Money::fromYuan(1000 + pick(50) * 1000))
                .bind(":s", day.addMonths(6))
                .bind(":g", Others[pick(Others.size())])
                .bind(":u", anyOf(Members))
                .bind(":o", Notes[pick(Notes.size())])
                .exec();
            // Taken before the first repayment insert, which would replace it.
            const qint64 loan = db_.lastInsertId();
            for (int k = 0; k < perLoan; ++k)
                addRepayment.bind(":j", loan)
                    .bind(":d", day.addDays(30 * (k + 1)))
                    .bind(":m", store::Money::fromYuan(100 + pick(10) * 50))
                    .bind(":n", Others[pick(Others.size())])
                    .bind(":o", QString())
                    .bind(":a", account)
                    .exec();
        }
        // Derives both totals from the repayment rows so that they agree: a loan of 20,000 with
        // ten repayments of 300 ends with 3,000 repaid and 17,000 left. SUM over no rows is NULL,
        // which COALESCE turns into 0.
        db_.execScript(QStringLiteral("UPDATE s_jie_%1 SET j_ruMoney = COALESCE((SELECT SUM(h_jine) FROM s_jie_%1_h "
                                      "WHERE h_jid = s_jie_%1.id), 0), j_yuMoney = j_chuMoney - COALESCE((SELECT "
                                      "SUM(h_jine) FROM s_jie_%1_h WHERE h_jid = s_jie_%1.id), 0)")
                           .arg(dir));
    }

    // Runs once per kind and writes half the plans each time, 25 of the family's 50.
    void addPlans(store::EntryKind kind) {
        auto addPlan = db_.prepare(QStringLiteral("INSERT INTO %1 (j_name, j_sdate, j_edate, j_jine, j_other) "
                                                  "VALUES (:n, :s, :e, :m, '')")
                                       .arg(QLatin1String(store::infoOf(kind).plans)));
        for (int i = 0; i < size_.plans / 2; ++i) {
            const QDate start = randomDay();
            addPlan.bind(":n", QStringLiteral("计划%1").arg(i + 1))
                .bind(":s", start)
                .bind(":e", start.addMonths(1 + pick(12)))
                .bind(":m", store::Money::fromYuan(1000 + pick(100) * 500))
                .exec();
        }
    }

private:
    // Returns 0 to n - 1; n must be positive. The plain remainder gives the same numbers with
    // every standard library, which std::uniform_int_distribution does not promise.
    int pick(int n) { return int(rng_() % quint64(n)); }
    // The id of one of `names`, rows numbered from 1 as they were added.
    qint64 anyOf(const QStringList& names) { return qint64(1 + pick(names.size())); }
    QDate randomDay() { return first_.addDays(pick(span_)); }
    // A family records its spending day by day, so entries are written in date order (row ids
    // follow the days, as in a real file).
    QDate dayInOrder(int i, int count) const { return first_.addDays(qint64(i) * span_ / count); }
    // amounts in cents, skewed toward small everyday sums
    store::Money amount(int typical) {
        const int r = pick(1000);
        // The division applies a percentage of 50 to 199 and drops any part of a yuan; the
        // multiplication turns yuan into cents. A typical 60 at 125% gives 75 yuan, or 7,500
        // cents, plus up to 99 more. One amount in fifty is then made 20 times larger.
        qint64 cents = qint64(typical) * (50 + pick(150)) / 100 * 100 + pick(100);
        if (r < 20)
            cents *= 20;
        // A cent is 100 units, so 7,530 cents become 753,000.
        return store::Money::fromUnits(cents * 100);
    }

    store::Database& db_;
    const HouseholdSize size_;
    // Must stay declared above span_, whose initializer reads it: members are initialised in
    // declaration order.
    const QDate first_;
    const int span_;
    std::mt19937_64 rng_{20240501};
    Tree income_;
    Tree expense_;
};

} // namespace

void generateHousehold(const QString& path, const QString& key, const HouseholdSize& size, const QDate& today) {
    auto db = store::Database::create(path, key);
    store::createSchema(*db);
    Household household(*db, size, today);
    // One transaction spares a commit per row, which would dominate the time at a million entries,
    // and a failure before commit() leaves no half-filled household.
    store::Transaction tx(*db);
    household.addMembersAndAccounts();
    household.addCategoriesAndBudgets();
    household.addEntries();
    household.addTransfers();
    for (const QString& dir : {QStringLiteral("c"), QStringLiteral("r")})
        household.addLoans(dir);
    for (const store::EntryKind kind : store::entryKinds)
        household.addPlans(kind);
    tx.commit();
}

} // namespace bench
