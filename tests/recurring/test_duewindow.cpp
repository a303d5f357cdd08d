// The due window and the template dialog, driven as a user drives them.
#include "msgrecorder.h"
#include "testdb.h"

#include "recurring/duewindow.h"
#include "recurring/recurringpage.h"
#include "recurring/templatedialog.h"
#include "shell/duecheck.h"
#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace recurring;

// Works the dialog, the page and the due window through their named child widgets and checks both
// the texts and the rows stored. The slots share one database and Qt Test runs them in the order
// declared: the template saved by the first is the one whose three occurrences the second records
// or skips. The reminder tests need no loans, since they hand made-up reminders straight to the
// window.
class TestDueWindow : public QObject {
    Q_OBJECT
    TestDb tdb;
    qint64 rent = 0, member = 0, account = 0;

private slots:
    // The dialog test picks no member, account or category itself, yet expects the page to show
    // the category 房租 created here.
    void initTestCase() {
        store::Clock::setToday(QDate(2026, 1, 1));
        member = tdb.addMember(QStringLiteral("张三"));
        account = tdb.addAccount(QStringLiteral("工资卡"));
        rent = tdb.addCategory(false, QStringLiteral("房租"), tdb.addCategory(false, QStringLiteral("居住")));
    }

    // The dialog stores a template; the page lists it with its rule and next day.
    void dialogAddsATemplate() {
        MsgRecorder msgs;
        // Id 0 opens the dialog for a new template; saving it gives the page its single row.
        Tf_zhouqi_dialog dialog(tdb.db(), 0, nullptr);
        auto* amount = dialog.findChild<ui::AmountField*>(QStringLiteral("amountEdit"));
        dialog.findChild<QPushButton*>(QStringLiteral("sSpeedButton4"))->click();
        QCOMPARE(msgs.last(), QStringLiteral("请输入金额！")); // refused, the dialog keeps its values
        QTest::keyClicks(amount, QStringLiteral("3000"));
        dialog.findChild<ui::DateField*>(QStringLiteral("firstDate"))->setDay(QDate(2026, 1, 31));
        // Index 2 ends the rule after a number of times, which is why the page shows 共 3 次 for the
        // value 3 set next.
        dialog.findChild<QComboBox*>(QStringLiteral("endBox"))->setCurrentIndex(2);
        dialog.findChild<QSpinBox*>(QStringLiteral("timesBox"))->setValue(3);
        dialog.findChild<QPushButton*>(QStringLiteral("sSpeedButton4"))->click();
        QCOMPARE(msgs.last(), QStringLiteral("保存成功！"));

        ui::AppContext ctx(tdb.db(), tdb.settings());
        TF_zhouqi page(ctx, nullptr);
        page.resize(800, 500);
        page.show();
        QCOMPARE(page.grid()->rowCount(), 1);
        QCOMPARE(page.grid()->model()->text(0, QStringLiteral("z_rule")), QStringLiteral("每月 31 日（短月取月末），共 3 次"));
        QCOMPARE(page.grid()->model()->text(0, QStringLiteral("z_nextshown")), QStringLiteral("2026-01-31"));
        QCOMPARE(page.grid()->model()->text(0, QStringLiteral("f_name")), QStringLiteral("房租"));
    }

    // Lines of one template go in order; an amount changed on the line is the amount written.
    void recordSkipAndRecordAll() {
        store::Clock::setToday(QDate(2026, 4, 1));
        const auto due = dueOccurrences(tdb.db(), store::Clock::today());
        QCOMPARE(due.size(), 3); // 31 Jan, 28 Feb, 31 Mar; the fourth is past the count
        MsgRecorder msgs;
        DueWindow w(tdb.db(), due, {{QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("张三 应还 500.00，今天到期")}},
                    shell::writeOccurrence, nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("到期的周期账目（3 笔）"));
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("record1"))->isEnabled());
        auto* amount = w.findChild<ui::AmountField*>(QStringLiteral("amount0"));
        // The field already holds the template's 3000; without selecting it, the typed digits
        // would be added to it instead of replacing it.
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("2999.5"));
        w.findChild<QPushButton*>(QStringLiteral("record0"))->click();
        QCOMPARE(tdb.db().scalarInt(QStringLiteral("SELECT s_jine FROM s_zhichu WHERE s_date = '2026-01-31'")),
                 yuan("2999.5").units());
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("record1"))->isEnabled());
        w.findChild<QPushButton*>(QStringLiteral("skip1"))->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("到期的周期账目（1 笔）"));
        w.findChild<QPushButton*>(QStringLiteral("recordAllButton"))->click();
        QCOMPARE(w.openCount(), 0);
        // 31 January and 31 March were written; the skipped 28 February leaves no entry but is no
        // longer due either.
        QCOMPARE(tdb.count(QStringLiteral("s_zhichu")), 2);
        QVERIFY(dueOccurrences(tdb.db(), store::Clock::today()).isEmpty());

        w.findChild<QPushButton*>(QStringLiteral("dismiss0"))->click();
        // A dismissal is matched by the first two strings, key and state, and the text plays no
        // part. The same key with state "t" instead of "s" counts as a new reminder and comes
        // back.
        QVERIFY(notDismissed(tdb.db(), {{QStringLiteral("k"), QStringLiteral("s"), QString()}}).isEmpty());
        QCOMPARE(notDismissed(tdb.db(), {{QStringLiteral("k"), QStringLiteral("t"), QString()}}).size(), 1);
    }

    // Hundreds of reminders: their lines are made as the list is scrolled, each put into words once shown,
    // and a line far down is dismissed like the first.
    void manyRemindersAreBuiltAsTheListScrolls() {
        Reminders many;
        int made = 0;
        // The run is given as a length and a function that makes the n-th reminder on demand; the
        // counter shows how often the window asked for one.
        many.appendRun(500, [&made](qsizetype n) {
            ++made;
            return Reminder{QStringLiteral("loan:c:%1").arg(n), QStringLiteral("1|2026-01-01"),
                            QStringLiteral("借款 %1").arg(n)};
        });
        DueWindow w(tdb.db(), {}, many, shell::writeOccurrence, nullptr);
        w.show();
        // Building and showing the window may not walk the whole run; 100 is a loose ceiling, far
        // below 500.
        QVERIFY(made < 100);
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("reminder499")));
        auto* area = w.findChild<QScrollArea*>(QStringLiteral("reminderArea"));
        QVERIFY(area->isVisible());
        // Each jump to the bottom lets the list add more lines, which moves the maximum further
        // down, so one jump is not enough. The limit of 100 rounds keeps the loop from running
        // forever if the list stops growing.
        for (int i = 0; i < 100 && !w.findChild<QLabel*>(QStringLiteral("reminder499")); ++i) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("reminder499"))->text(), QStringLiteral("借款 499"));
        w.findChild<QPushButton*>(QStringLiteral("dismiss499"))->click();
        // at(499) gives a reminder with the same key and state as the dismissed line; its
        // neighbour 498 must stay undismissed, which shows that the button acted on its own line.
        QVERIFY(notDismissed(tdb.db(), {many.at(499)}).isEmpty());
        QCOMPARE(notDismissed(tdb.db(), {many.at(498)}).size(), 1);
    }
};

QTEST_MAIN(TestDueWindow)
#include "test_duewindow.moc"
