#include "fixtures.h"
#include "msgrecorder.h"
#include "testdb.h"

#include "exchange/billreader.h"
#include "exchange/exchangeschema.h"
#include "exchange/importer.h"
#include "exchange/importrules.h"
#include "exchange/previewdialog.h"
#include "exchange/previewmodel.h"
#include "exchange/textdecode.h"
#include "ui/lookupcombo.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace exchange;

namespace {

// The family of the month's bills, with the balances its accounts start the month with.
struct Family {
    TestDb t{TestDb::Content::Starting};
    MsgRecorder msgs;
    qint64 card = t.addAccount(QStringLiteral("招商银行"), yuan("5000"));
    qint64 yuebao = t.addAccount(QStringLiteral("余额宝"));
    qint64 change = t.addAccount(QStringLiteral("微信零钱"), yuan("1000"));
    qint64 changePlus = t.addAccount(QStringLiteral("零钱通"));
    qint64 credit = t.addAccount(QStringLiteral("信用卡"), yuan("-300"));

    ImportPlan plan(const QByteArray& bill, qint64 account, const QHash<QString, qint64>& choices = {}) {
        return planImport(t.db(), readBillData(bill), QString(), {}, account, choices);
    }
    ImportSummary import(const QByteArray& bill, qint64 account, const QHash<QString, qint64>& choices = {}) {
        return runImport(t.db(), plan(bill, account, choices));
    }
    store::Money balance(qint64 account) {
        return store::Money::fromUnits(
            t.db().scalarInt(QStringLiteral("SELECT z_yue FROM s_zhanghu WHERE id = %1").arg(account)));
    }
    int possibleDuplicates(const ImportPlan& p) { return summarize(p).skipped.value(SkipReason::PossibleDuplicate); }
};

QByteArray cardStatement(const QStringList& rows) {
    return encodeGb18030(QStringLiteral("交易日期,摘要,对方户名,收入,支出,余额\n") + rows.join(QLatin1Char('\n')) +
                         QLatin1Char('\n'));
}

} // namespace

class TestSameMoney : public QObject {
    Q_OBJECT
private slots:
    // A month of the Alipay bill, the WeChat bill and the card's statement, in either order: each
    // payment is one entry, each move one transfer, and every account holds what the statements say.
    void monthInEitherOrder_data() {
        QTest::addColumn<bool>("cardFirst");
        QTest::newRow("app bills first") << false;
        QTest::newRow("card statement first") << true;
    }
    void monthInEitherOrder() {
        QFETCH(bool, cardFirst);
        Family f;
        // The accounts for the kinds of move, picked once in the first import's preview.
        const QHash<QString, qint64> picked{{QStringLiteral("余额宝"), f.yuebao},
                                            {QStringLiteral("零钱"), f.change},
                                            {QStringLiteral("零钱通"), f.changePlus},
                                            {QStringLiteral("信用卡还款"), f.credit}};
        const QByteArray alipay = encodeGb18030(fixtures::monthAlipay());
        const QByteArray wechat = fixtures::monthWeChat().toUtf8();
        const QByteArray card = encodeGb18030(fixtures::monthCard());
        QList<std::pair<QByteArray, qint64>> order{{alipay, f.card}, {wechat, f.change}, {card, f.card}};
        if (cardFirst)
            std::reverse(order.begin(), order.end());
        int possible = 0;
        for (int i = 0; i < order.size(); ++i) {
            const ImportPlan p = f.plan(order[i].first, order[i].second, i == 0 ? picked : QHash<QString, qint64>{});
            QCOMPARE(unreadableLines(p), 0);
            possible += f.possibleDuplicates(p);
            runImport(f.t.db(), p);
        }
        // three payments and four moves seen from both sides, each skipped once
        QCOMPARE(possible, 7);
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 4);
        QCOMPARE(f.t.count(QStringLiteral("s_shouru")), 3);
        QCOMPARE(f.t.count(QStringLiteral("s_zhanghuzz")), 5);
        QCOMPARE(f.balance(f.card), yuan(fixtures::MonthCardClosing));
        QCOMPARE(f.balance(f.yuebao), yuan("800"));
        QCOMPARE(f.balance(f.change), yuan("582"));
        QCOMPARE(f.balance(f.changePlus), yuan("100"));
        QCOMPARE(f.balance(f.credit), yuan("0"));
        // the picks became rules, listed with the others
        QStringList moveRules;
        for (const ImportRule& r : loadRules(f.t.db()))
            if (r.move)
                moveRules << r.text + QLatin1Char('>') + r.categoryName;
        moveRules.sort();
        QCOMPARE(moveRules, QStringList({"余额宝>余额宝", "信用卡还款>信用卡", "零钱>微信零钱", "零钱通>零钱通"}));
        // each imported once: the same files again import nothing
        for (const auto& [bill, account] : order)
            QCOMPARE(f.import(bill, account).imported, 0);
    }

    // Lines that look alike but are not the same payment are never linked; equal payments of one
    // day are linked one to one.
    void nearMissesAreNotLinked_data() {
        QTest::addColumn<QStringList>("bankLines");
        QTest::addColumn<bool>("otherAccount");
        QTest::addColumn<int>("linked");
        const QString noodles = QStringLiteral("%1,快捷支付,支付宝-示例面馆,,%2,0");
        QTest::newRow("same payment a day later") << QStringList{noodles.arg("2024-03-04", "25.50")} << false << 1;
        QTest::newRow("counterparty named, not the app")
            << QStringList{QStringLiteral("2024-03-03,消费,示例面馆,,25.50,0")} << false << 1;
        QTest::newRow("different amount") << QStringList{noodles.arg("2024-03-03", "25.60")} << false << 0;
        QTest::newRow("three days apart") << QStringList{noodles.arg("2024-03-06", "25.50")} << false << 0;
        QTest::newRow("two days apart") << QStringList{noodles.arg("2024-03-05", "25.50")} << false << 0;
        QTest::newRow("a different account") << QStringList{noodles.arg("2024-03-03", "25.50")} << true << 0;
        QTest::newRow("names neither app nor counterparty")
            << QStringList{QStringLiteral("2024-03-03,消费,另一家店,,25.50,0")} << false << 0;
        QTest::newRow("an income of the same amount")
            << QStringList{QStringLiteral("2024-03-03,退款,支付宝-示例面馆,25.50,,0")} << false << 0;
        const QString shop = QStringLiteral("2024-03-10,快捷支付,支付宝-示例超市,,45.00,0");
        QTest::newRow("three equal payments against two") << QStringList{shop, shop, shop} << false << 2;
    }
    void nearMissesAreNotLinked() {
        QFETCH(QStringList, bankLines);
        QFETCH(bool, otherAccount);
        QFETCH(int, linked);
        Family f;
        f.import(encodeGb18030(fixtures::monthAlipay()), f.card);
        const ImportPlan p = f.plan(cardStatement(bankLines), otherAccount ? f.credit : f.card);
        QCOMPARE(f.possibleDuplicates(p), linked);
        QSet<qint64> entries;
        for (const PlanLine& l : p.lines)
            if (l.sameAs)
                entries.insert(l.sameAs->id);
        QCOMPARE(entries.size(), linked); // never one entry for two lines
    }

    // Keys written by an earlier version, without account, amount and day, are found all the same:
    // they get them from their entries the first time another source is planned.
    void keysOfAnEarlierVersionAreFound() {
        Family f;
        f.import(encodeGb18030(fixtures::monthAlipay()), f.card);
        f.t.db().execScript(QStringLiteral(
            "CREATE TABLE old AS SELECT x_source, x_ref, x_table, x_entry, x_when FROM x_import_seen; "
            "DROP TABLE x_import_seen; CREATE TABLE x_import_seen (x_source TEXT NOT NULL, x_ref TEXT NOT NULL, "
            "x_table TEXT, x_entry INTEGER, x_when TEXT, PRIMARY KEY (x_source, x_ref)); "
            "INSERT INTO x_import_seen SELECT * FROM old; DROP TABLE old;"));
        const ImportPlan p = f.plan(encodeGb18030(fixtures::monthCard()), f.card);
        QCOMPARE(f.possibleDuplicates(p), 3);
        QVERIFY(seenHasMoney(f.t.db()));
    }

    // A line of no known kind that the user makes a move is remembered by its counterparty; a line
    // whose direction cannot be told stays skipped.
    void userMadeMovesFollowTheirCounterparty() {
        Family f;
        const QByteArray bill = cardStatement({QStringLiteral("2024-03-02,转账,本人工行卡,,2000.00,0")});
        ImportPlan p = f.plan(bill, f.card, {{QStringLiteral("本人工行卡"), f.credit}});
        QCOMPARE(lineActionText(p, p.lines.first()), QStringLiteral("转账到 信用卡"));
        QCOMPARE(std::pair(p.lines.first().transferFrom, p.lines.first().transferTo), std::pair(f.card, f.credit));
        runImport(f.t.db(), p);
        p = f.plan(cardStatement({QStringLiteral("2024-04-02,转账,本人工行卡,1500.00,,0")}), f.card);
        QCOMPARE(std::pair(p.lines.first().transferFrom, p.lines.first().transferTo), std::pair(f.credit, f.card));

        // 余额宝 without 转入 or 转出 (its earnings) has no direction: skipped as before
        f.import(encodeGb18030(fixtures::monthAlipay()), f.card, {{QStringLiteral("余额宝"), f.yuebao}});
        p = f.plan(encodeGb18030(fixtures::alipayNew()), f.card);
        QCOMPARE(summarize(p).skipped.value(SkipReason::Neutral), 1);
    }

    // The preview says what happens to each line, filters by it and counts it; a possible duplicate
    // is imported when the user says so, and a move becomes a transfer with the account picked.
    void previewShowsBothKindsOfLines() {
        Family f;
        f.import(encodeGb18030(fixtures::monthAlipay()), f.card);
        ImportPreviewDialog d(f.t.db(), readBillData(encodeGb18030(fixtures::monthCard())), QString());
        d.findChild<ui::LookupCombo*>(QStringLiteral("accountCombo"))->selectId(f.card);
        QCOMPARE(d.plan().accountId, f.card);
        const auto shown = [&] {
            QStringList out;
            for (int r = 0; r < d.table()->model()->rowCount(); ++r)
                out << d.table()->model()->index(r, PreviewModel::Action).data().toString();
            return out;
        };
        d.setLineFilter(LineFilter::PossibleDuplicate);
        QCOMPARE(shown().size(), 3);
        QCOMPARE(shown().first(), QStringLiteral("可能重复：可能与支付宝账单中的同一笔重复（2024-03-03，25.50，示例面馆 牛肉面）"));

        // the 余额宝 line becomes a transfer to 余额宝, and so does the other line of its kind
        d.setLineFilter(LineFilter::All);
        const int yuebaoLine = shown().indexOf(QStringLiteral("导入"), 4);
        QCOMPARE(d.table()->model()->index(yuebaoLine, PreviewModel::Party).data().toString(),
                 QStringLiteral("支付宝-余额宝转入"));
        d.table()->selectRow(yuebaoLine);
        QCOMPARE(d.moveSelectionTo(f.yuebao), 1);
        d.setLineFilter(LineFilter::Transfer);
        QCOMPARE(shown(), QStringList({"转账到 余额宝", "转账到 招商银行"}));

        d.setLineFilter(LineFilter::PossibleDuplicate);
        d.table()->selectRow(0);
        QCOMPARE(d.importSelectionAnyway(), 1);
        QCOMPARE(shown().size(), 2); // the line left this filter
        const QString summary = d.findChild<QLabel*>(QStringLiteral("summaryLabel"))->text();
        QCOMPARE(summary, QStringLiteral("将导入 7 行（其中转账 2 行），跳过 2 行（可能重复 2 行）。"));
        QVERIFY(d.importNow());
        QCOMPARE(f.t.count(QStringLiteral("s_zhanghuzz")), 2);
        QCOMPARE(f.balance(f.yuebao), yuan("800"));
        QCOMPARE(*matchMoveRule(loadRules(f.t.db()), QStringLiteral("余额宝"), QString()), f.yuebao);
    }
};

QTEST_MAIN(TestSameMoney)
#include "test_samemoney.moc"
