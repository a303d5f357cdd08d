// The reworked searches give exactly what the straightforward statements give: a keyword matches
// the note and the names joined as one text, literally, ignoring the case of Latin letters only.
#include "testdb.h"

#include "bookkeeping/entrystore.h"
#include "planning/planstore.h"
#include "store/sqltext.h"

#include <QTest>

using store::EntryKind;
using store::Money;

namespace {

// The statements as they were before: the view's joined text searched in lower case.
QList<qint64> plainList(store::Database& db, EntryKind kind, const bookkeeping::EntrySearch& s) {
    auto q = db.prepare(QStringLiteral("SELECT id FROM %1 WHERE s_date BETWEEN :from AND :to AND "
                                       "instr(lower(s_other || z_name || s_name || f_name), lower(:kw)) > 0 "
                                       "ORDER BY s_date DESC, id DESC")
                            .arg(QLatin1String(store::infoOf(kind).view)));
    q.bind(":from", s.from).bind(":to", s.to).bind(":kw", s.keyword);
    QList<qint64> ids;
    while (q.next())
        ids << q.integer(0);
    return ids;
}

Money plainSum(store::Database& db, EntryKind kind, const bookkeeping::EntrySearch& s) {
    auto q = db.prepare(QStringLiteral("SELECT COALESCE(SUM(s_jine), 0) FROM %1 WHERE s_date BETWEEN :from AND :to "
                                       "AND instr(lower(s_other || z_name || s_name || f_name), lower(:kw)) > 0")
                            .arg(QLatin1String(store::infoOf(kind).view)));
    q.bind(":from", s.from).bind(":to", s.to).bind(":kw", s.keyword);
    return q.next() ? q.money(0) : Money();
}

QList<qint64> ids(store::Statement&& s) {
    QList<qint64> list;
    while (s.next())
        list << s.integer(s.column(QStringLiteral("id")));
    return list;
}

// Notes, names and days chosen so that keywords run across the joins: note into account name,
// account into member, member into category; with a missing note, a deleted account and category,
// a member who is gone, Latin letters in both cases, and % _ \ as plain characters.
struct Household {
    TestDb t;
    Household() {
        const qint64 card = t.addAccount(QStringLiteral("市民卡"));
        const qint64 cash = t.addAccount(QStringLiteral("ABC现金"));
        const qint64 gone = t.addAccount(QStringLiteral("旧账户"));
        const qint64 dad = t.addMember(QStringLiteral("金爸爸"));
        const qint64 mum = t.addMember(QStringLiteral("妈妈_1"));
        const qint64 kid = t.addMember(QStringLiteral("儿子"));
        for (bool income : {true, false}) {
            const qint64 top = t.addCategory(income, QStringLiteral("日常"));
            const qint64 food = t.addCategory(income, QStringLiteral("爸早餐"), top);
            const qint64 shop = t.addCategory(income, QStringLiteral("100%购物"), top);
            const qint64 old = t.addCategory(income, QStringLiteral("旧分类"), top);
            int day = 0;
            auto add = [&](qint64 category, qint64 member, qint64 account, const QString& note) {
                ++day;
                t.addEntry(income, category, Money::fromYuan(day), QDate(2000, 1, 1).addDays(day * 97), member,
                           account, note);
            };
            add(food, dad, card, QStringLiteral("去超"));       // 超 + 市民卡
            add(shop, mum, cash, QStringLiteral("超市"));       // inside the note
            add(food, kid, card, QStringLiteral("超"));         // 超 + 市民卡 again
            add(shop, dad, cash, QStringLiteral("abc"));        // abc + ABC现金
            add(food, mum, cash, QString());                     // empty note
            add(shop, kid, gone, QStringLiteral("超市"));       // the account is deleted below
            add(old, dad, card, QStringLiteral("超市"));        // the category is deleted below
            add(food, 99, card, QStringLiteral("超市"));        // no such member
            add(shop, mum, card, QStringLiteral("a\\b%c_d"));   // characters LIKE would read as wildcards
            add(food, dad, cash, QStringLiteral("x"));
            t.db().execScript(QStringLiteral("UPDATE %1 SET s_other = NULL WHERE s_other = 'x'")
                                  .arg(QLatin1String(store::infoOf(income ? EntryKind::Income : EntryKind::Expense)
                                                         .entries)));
            t.db().execScript(QStringLiteral("DELETE FROM %1 WHERE id = %2")
                                  .arg(QLatin1String(store::infoOf(income ? EntryKind::Income : EntryKind::Expense)
                                                         .categories))
                                  .arg(old));
        }
        t.db().execScript(QStringLiteral("DELETE FROM s_zhanghu WHERE id = %1").arg(gone));
    }
};

} // namespace

class TestEntrySearch : public QObject {
    Q_OBJECT
private slots:
    void sameEntriesAndSumsAsTheJoinedText_data() {
        QTest::addColumn<QString>("keyword");
        for (const char* k : {"超市", "超", "市民", "去超市", "卡金", "卡金爸", "爸爸爸", "爸早", "金爸爸爸早餐", "ABC", "abc",
                              "cabc", "bcA", "现金金", "%", "_", "\\", "a\\b%c_d", "b%c", "1爸", "100%", "0%购", "超市民卡",
                              "旧", "儿子爸", "x", "妈_1爸", "不在"})
            QTest::newRow(k) << QString::fromUtf8(k);
    }
    void sameEntriesAndSumsAsTheJoinedText() {
        QFETCH(QString, keyword);
        Household h;
        store::Database& db = h.t.db();
        // all years and most of them (read in the table's order), and a part of them (read by the
        // date index)
        const QList<QPair<QDate, QDate>> ranges{{QDate(1900, 1, 1), QDate(2030, 12, 31)},
                                                {QDate(2000, 6, 1), QDate(2030, 12, 31)},
                                                {QDate(2000, 4, 1), QDate(2000, 12, 31)}};
        for (EntryKind kind : {EntryKind::Income, EntryKind::Expense}) {
            for (const auto& [from, to] : ranges) {
                const bookkeeping::EntrySearch s{from, to, keyword};
                const QList<qint64> expected = plainList(db, kind, s);
                const bookkeeping::SearchTotal total = bookkeeping::searchTotal(db, kind, s);
                QCOMPARE(total.sum, plainSum(db, kind, s));
                QCOMPARE(total.count, qint64(expected.size()));
                // the list finding out by itself whether it has rows, and told so by the sum
                QCOMPARE(ids(bookkeeping::searchQuery(db, kind, s)), expected);
                QCOMPARE(ids(bookkeeping::searchQuery(db, kind, s, total.count > 0)), expected);
            }
        }
        if (keyword == QLatin1String("超市")) // the fixture does reach across the joins
            QCOMPARE(plainList(db, EntryKind::Expense, {QDate(1900, 1, 1), QDate(2030, 12, 31), keyword}).size(), 4);
    }

    // The pattern every page matches with agrees with a plain search in lower case.
    void likeMatchesLiterally_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("latin case") << "O'Brien's Café" << "o'brien";
        QTest::newRow("non-latin case stays") << "Café" << "CAFÉ";
        QTest::newRow("percent") << "节日 100% 特价" << "0% 特";
        QTest::newRow("percent is no wildcard") << "节日 100 特价" << "100%";
        QTest::newRow("underscore is no wildcard") << "a-b" << "a_b";
        QTest::newRow("underscore") << "a_b" << "a_b";
        QTest::newRow("backslash") << "c:\\账本" << "\\账";
        QTest::newRow("backslash before percent") << "x\\%y" << "\\%";
        QTest::newRow("surrogate pair") << "红包🧧礼金" << "🧧礼";
        QTest::newRow("absent") << "超市" << "市超";
    }
    void likeMatchesLiterally() {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        TestDb t;
        auto s = t.db().prepare(QStringLiteral("SELECT %1, instr(lower(:text), lower(:plain)) > 0")
                                    .arg(store::containsKeyword(QStringLiteral(":text"))));
        s.bind(":text", text).bind(":kw", store::containingPattern(keyword)).bind(":plain", keyword);
        QVERIFY(s.next());
        QCOMPARE(s.integer(0), s.integer(1));
    }

    // All plans with what each achieved, summed by the stretches between their days, equal the
    // plain sums: plans that begin or end on a day with entries, that meet, overlap, lie within
    // others, cover one day, none or a reversed range.
    void planAchievementsAsThePlainJoin() {
        Household h;
        store::Database& db = h.t.db();
        for (const char* table : {"s_jihua_s", "s_jihua_z"})
            db.execScript(QStringLiteral("INSERT INTO %1 (j_name, j_sdate, j_edate, j_jine, j_other) VALUES "
                                         "('早', '2000-01-01', '2001-12-31', 1000000, ''), "
                                         "('晚', '2000-06-01', '2000-06-01', 50000, 'x'), "
                                         "('空', '1990-01-01', '1990-02-01', 10000, NULL), "
                                         "('倒', '2002-01-01', '2001-01-01', 10000, ''), "
                                         "('全', '1999-01-01', '2003-01-01', 90000000, ''), "
                                         "('边', '2000-04-07', '2000-07-13', 10000, ''), "
                                         "('接', '2000-07-14', '2000-10-18', 10000, ''), "
                                         "('同', '2000-07-13', '2000-07-13', 10000, 'x')")
                               .arg(QLatin1String(table)));
        for (const auto kind : store::entryKinds) {
            const auto& k = store::infoOf(kind);
            for (const QString& keyword : {QString(), QStringLiteral("早"), QStringLiteral("x")}) {
                auto plain = db.prepare(
                    QStringLiteral("SELECT p.id, COALESCE(SUM(e.s_jine), 0) FROM %1 p LEFT JOIN %2 e ON e.s_date "
                                   "BETWEEN p.j_sdate AND p.j_edate WHERE p.j_sdate BETWEEN :from AND :to %3 "
                                   "GROUP BY p.j_sdate, p.id ORDER BY p.j_sdate DESC, p.id DESC")
                        .arg(QLatin1String(k.plans), QLatin1String(k.entries),
                             keyword.isEmpty() ? QString()
                                               : QStringLiteral("AND instr(lower(p.j_name || p.j_other), lower(:kw)) > 0")));
                plain.bind(":from", QDate(1900, 1, 1)).bind(":to", QDate(9999, 12, 31));
                if (!keyword.isEmpty())
                    plain.bind(":kw", keyword);
                QList<QPair<qint64, qint64>> expected, got;
                while (plain.next())
                    expected << qMakePair(plain.integer(0), plain.integer(1));
                auto list = planning::planList(db, kind, QDate(1900, 1, 1), QDate(9999, 12, 31), keyword);
                while (list.next())
                    got << qMakePair(list.integer(list.column(QStringLiteral("id"))),
                                     list.integer(list.column(QStringLiteral("x_wcjine"))));
                QCOMPARE(got, expected);
                QVERIFY(!got.isEmpty());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestEntrySearch)
#include "test_entrysearch.moc"
