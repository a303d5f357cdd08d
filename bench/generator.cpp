#include "generator.h"

#include "store/database.h"
#include "store/password.h"
#include "store/startingdb.h"

#include <QStringList>
#include <QVector>
#include <random>

namespace bench {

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

Tree addCategories(store::Database& db, const QString& table, const QList<QPair<QString, QStringList>>& tree) {
    Tree t;
    auto top = db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (0, :n)").arg(table));
    auto sub = db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (:p, :n)").arg(table));
    for (const auto& [name, subs] : tree) {
        top.bind(":n", name).exec();
        const qint64 parent = db.lastInsertId();
        for (const QString& s : subs) {
            sub.bind(":p", parent).bind(":n", s).exec();
            t.subIds << db.lastInsertId();
        }
    }
    return t;
}

} // namespace

void generateHousehold(const QString& path, const QString& key, const HouseholdSize& size, const QDate& today) {
    auto db = store::Database::create(path, key);
    store::createSchema(*db);
    std::mt19937_64 rng(20240501);
    auto pick = [&](int n) { return int(rng() % quint64(n)); };
    const QDate first = today.addYears(-size.years).addDays(1);
    const int span = int(first.daysTo(today)) + 1;
    auto randomDay = [&] { return first.addDays(pick(span)); };
    // amounts in cents, skewed toward small everyday sums
    auto amount = [&](int typical) {
        const int r = pick(1000);
        qint64 cents = qint64(typical) * (50 + pick(150)) / 100 * 100 + pick(100);
        if (r < 20)
            cents *= 20;
        return store::Money::fromUnits(cents * 100);
    };

    store::Transaction tx(*db);
    db->execScript(QStringLiteral("INSERT INTO sys_sys (id, isuser, ispwd, isji) VALUES (1, '', '', 0)"));
    const QStringList members{QStringLiteral("爸爸"), QStringLiteral("妈妈"), QStringLiteral("儿子"),
                              QStringLiteral("女儿")};
    auto addMember = db->prepare(QStringLiteral("INSERT INTO s_user (s_name, s_pwd, s_other) VALUES (:n, :p, '')"));
    const QString hash = store::MakePasswordHash(QStringLiteral("123456"));
    for (const QString& m : members)
        addMember.bind(":n", m).bind(":p", hash).exec();
    const QStringList accounts{QStringLiteral("现金"), QStringLiteral("工资卡"), QStringLiteral("信用卡"),
                               QStringLiteral("存折"), QStringLiteral("支付宝"), QStringLiteral("微信零钱")};
    auto addAccount =
        db->prepare(QStringLiteral("INSERT INTO s_zhanghu (z_name, z_zero, z_other) VALUES (:n, :z, '')"));
    for (const QString& a : accounts)
        addAccount.bind(":n", a).bind(":z", store::Money::fromYuan(1000 + pick(9000))).exec();

    const Tree income = addCategories(
        *db, QStringLiteral("s_fl_s"),
        {{QStringLiteral("工资收入"), {QStringLiteral("工资"), QStringLiteral("奖金"), QStringLiteral("加班费")}},
         {QStringLiteral("投资收入"), {QStringLiteral("利息"), QStringLiteral("股票基金"), QStringLiteral("理财收益")}},
         {QStringLiteral("其他收入"),
          {QStringLiteral("红包礼金"), QStringLiteral("报销"), QStringLiteral("兼职收入")}}});
    const Tree expense = addCategories(
        *db, QStringLiteral("s_fl_z"),
        {{QStringLiteral("餐饮"),
          {QStringLiteral("早餐"), QStringLiteral("午餐"), QStringLiteral("晚餐"), QStringLiteral("买菜"),
           QStringLiteral("水果零食")}},
         {QStringLiteral("交通"),
          {QStringLiteral("公交地铁"), QStringLiteral("打车"), QStringLiteral("加油"), QStringLiteral("停车费")}},
         {QStringLiteral("居住"),
          {QStringLiteral("房租房贷"), QStringLiteral("物业费"), QStringLiteral("水电燃气"),
           QStringLiteral("宽带话费")}},
         {QStringLiteral("购物"), {QStringLiteral("服装鞋帽"), QStringLiteral("日用品"), QStringLiteral("家电数码")}},
         {QStringLiteral("医疗"), {QStringLiteral("看病"), QStringLiteral("药品")}},
         {QStringLiteral("教育"), {QStringLiteral("学费"), QStringLiteral("书籍"), QStringLiteral("培训")}},
         {QStringLiteral("娱乐"), {QStringLiteral("电影演出"), QStringLiteral("旅游"), QStringLiteral("运动健身")}},
         {QStringLiteral("人情"), {QStringLiteral("红包礼金"), QStringLiteral("请客吃饭")}}});
    db->execScript(
        QStringLiteral("INSERT INTO s_yushuan (f_id, y_money) SELECT id, 15000000 FROM s_fl_z WHERE f_id=0"));

    const QStringList notes{QString(),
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
    const QString insertEntry =
        QStringLiteral("INSERT INTO %1 (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
                       "VALUES (:c, :j, :u, :o, :a, :d)");
    auto addIncome = db->prepare(insertEntry.arg(QStringLiteral("s_shouru")));
    auto addExpense = db->prepare(insertEntry.arg(QStringLiteral("s_zhichu")));
    // A family records its spending day by day, so entries are written in date order (row ids
    // follow the days, as in a real file).
    auto dayInOrder = [&](int i, int count) { return first.addDays(qint64(i) * span / count); };
    for (int i = 0; i < size.entries; ++i) {
        const bool isIncome = pick(100) < 12;
        auto& s = isIncome ? addIncome : addExpense;
        const Tree& tree = isIncome ? income : expense;
        s.bind(":c", tree.subIds[pick(tree.subIds.size())])
            .bind(":j", amount(isIncome ? 3000 : 60))
            .bind(":u", qint64(1 + pick(members.size())))
            .bind(":o", notes[pick(notes.size())])
            .bind(":a", qint64(1 + pick(accounts.size())))
            .bind(":d", dayInOrder(i, size.entries))
            .exec();
    }

    auto addTransfer = db->prepare(QStringLiteral("INSERT INTO s_zhanghuzz (other, zxmoney, zdate, zh1, zh2) "
                                                  "VALUES (:o, :m, :d, :a, :b)"));
    for (int i = 0; i < size.transfers; ++i)
        addTransfer.bind(":o", notes[pick(notes.size())])
            .bind(":m", amount(500))
            .bind(":d", dayInOrder(i, size.transfers))
            .bind(":a", qint64(1 + pick(accounts.size())))
            .bind(":b", qint64(1 + pick(accounts.size())))
            .exec();

    const QStringList others{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                             QStringLiteral("舅舅"), QStringLiteral("老同学")};
    for (const QString& dir : {QStringLiteral("c"), QStringLiteral("r")}) {
        auto addLoan = db->prepare(
            QStringLiteral("INSERT INTO s_jie_%1 (j_date, z_id, j_chuMoney, j_ruMoney, j_yuMoney, j_shoudate, j_jiege, "
                           "j_jiekuanren, j_other) VALUES (:d, :a, :m, 0, :m, :s, :g, :u, :o)")
                .arg(dir));
        auto addRepayment =
            db->prepare(QStringLiteral("INSERT INTO s_jie_%1_h (h_jid, h_date, h_jine, h_name, h_other, h_zid) "
                                       "VALUES (:j, :d, :m, :n, :o, :a)")
                            .arg(dir));
        const int loans = size.loans / 2;
        const int perLoan = loans > 0 ? size.repayments / size.loans : 0;
        for (int i = 0; i < loans; ++i) {
            const QDate day = randomDay();
            const qint64 account = 1 + pick(accounts.size());
            addLoan.bind(":d", day)
                .bind(":a", account)
                .bind(":m", store::Money::fromYuan(1000 + pick(50) * 1000))
                .bind(":s", day.addMonths(6))
                .bind(":g", others[pick(others.size())])
                .bind(":u", qint64(1 + pick(members.size())))
                .bind(":o", notes[pick(notes.size())])
                .exec();
            const qint64 loan = db->lastInsertId();
            for (int k = 0; k < perLoan; ++k)
                addRepayment.bind(":j", loan)
                    .bind(":d", day.addDays(30 * (k + 1)))
                    .bind(":m", store::Money::fromYuan(100 + pick(10) * 50))
                    .bind(":n", others[pick(others.size())])
                    .bind(":o", QString())
                    .bind(":a", account)
                    .exec();
        }
        db->execScript(QStringLiteral("UPDATE s_jie_%1 SET j_ruMoney = COALESCE((SELECT SUM(h_jine) FROM s_jie_%1_h "
                                      "WHERE h_jid = s_jie_%1.id), 0), j_yuMoney = j_chuMoney - COALESCE((SELECT "
                                      "SUM(h_jine) FROM s_jie_%1_h WHERE h_jid = s_jie_%1.id), 0)")
                           .arg(dir));
    }

    for (const QString& table : {QStringLiteral("s_jihua_s"), QStringLiteral("s_jihua_z")}) {
        auto addPlan = db->prepare(QStringLiteral("INSERT INTO %1 (j_name, j_sdate, j_edate, j_jine, j_other) "
                                                  "VALUES (:n, :s, :e, :m, '')")
                                       .arg(table));
        for (int i = 0; i < size.plans / 2; ++i) {
            const QDate start = randomDay();
            addPlan.bind(":n", QStringLiteral("计划%1").arg(i + 1))
                .bind(":s", start)
                .bind(":e", start.addMonths(1 + pick(12)))
                .bind(":m", store::Money::fromYuan(1000 + pick(100) * 500))
                .exec();
        }
    }
    tx.commit();
}

} // namespace bench
