// The due check in the running program: after the home page's figures at login, and on a new day.
#include "../shell/realwindow.h"

#include "recurring/duewindow.h"
#include "recurring/templatestore.h"
#include "shell/duecheck.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Drives the real main window through one login and one change of day. The template and the loan
// are stored before the event loop gets to run, so the check that follows the home page finds
// them. Later checks are started by hand through checkDayChanged after the clock is moved, so no
// real midnight is needed.
class TestDueCheck : public QObject {
    Q_OBJECT
private slots:
    void afterTheHomePageAndOnANewDay() {
        RealWindow w(1);
        store::Database& db = w.t.db();
        recurring::Template rent;
        rent.fields = {recurring::Kind::Expense,
                       db.scalarInt(QStringLiteral("SELECT MIN(id) FROM s_fl_z WHERE f_id <> 0")),
                       db.scalarInt(QStringLiteral("SELECT MIN(id) FROM s_user")),
                       db.scalarInt(QStringLiteral("SELECT MIN(id) FROM s_zhanghu")),
                       0,
                       yuan("2500"),
                       QStringLiteral("房租")};
        // Only the first day is set; the counts below rely on the rule's defaults meaning every
        // month.
        rent.rule.first = QDate(2026, 11, 1);
        recurring::insertTemplate(db, rent, QDate(2026, 11, 1)); // created in November: two due by 16 December
        db.prepare(QStringLiteral("INSERT INTO s_jie_c (j_date, z_id, j_chuMoney, j_shoudate, j_jiege) "
                                  "VALUES ('2026-01-01', :a, 5000000, '2026-12-04', '李四')"))
            .bind(":a", rent.fields.accountId)
            .exec();

        // nothing before the home page has filled
        QTest::qWait(300);
        QVERIFY(!w.window->findChild<recurring::DueWindow*>());
        QTRY_VERIFY_WITH_TIMEOUT(w.window->findChild<recurring::DueWindow*>(), 5000);
        auto* due = w.window->findChild<recurring::DueWindow*>();
        // 1 November and 1 December make two; the loan reminder is not counted in the title.
        QCOMPARE(due->windowTitle(), QStringLiteral("到期的周期账目（2 笔）"));
        QCOMPARE(due->findChild<QLabel*>(QStringLiteral("reminder0"))->text(),
                 QStringLiteral("李四 应还 500.00，已逾期 12 天"));
        QVERIFY(!w.find<QLabel>(QStringLiteral("l_sum"))->text().isEmpty()); // the figures came first
        auto* line = w.find<QLabel>(QStringLiteral("reminderLine"));
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("提醒：李四 应还 500.00，已逾期 12 天"));

        // 以后再说: the same day offers nothing new; the next month's day does
        due->findChild<QPushButton*>(QStringLiteral("laterButton"))->click();
        // Retried, because the window may need the event loop to go away after the click.
        QTRY_VERIFY(!w.window->findChild<recurring::DueWindow*>());
        w.window->dueCheck().checkDayChanged();
        QVERIFY(!w.window->findChild<recurring::DueWindow*>());
        store::Clock::setToday(QDate(2027, 1, 1));
        w.window->dueCheck().checkDayChanged();
        QVERIFY(w.window->findChild<recurring::DueWindow*>());
        // Putting the window off recorded nothing, so 1 November and 1 December are still open and
        // 1 January joins them.
        QCOMPARE(w.window->findChild<recurring::DueWindow*>()->windowTitle(), QStringLiteral("到期的周期账目（3 笔）"));
    }
};

QTEST_MAIN(TestDueCheck)
#include "test_duecheck.moc"
