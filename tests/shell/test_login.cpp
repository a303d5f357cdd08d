/*
 * Drives the login window through its real widgets and checks what it shows, what it writes to
 * s_user and sys_sys, and what reaches the password store. Each test builds its own LoginFixture,
 * puts members into the database before the window reads them, then logs in. The password check
 * runs on a thread of its own, so a test turns the event loop until checking() is false before it
 * reads the outcome. The last test begins with a window that has no database yet and gives it one
 * halfway, through takeDatabase() and attach().
 */
#include "msgrecorder.h"
#include "testdb.h"

#include "admin/bookpassword.h"
#include "shell/login.h"
#include "shell/passwordstore.h"
#include "store/appsettings.h"
#include "store/bookkey.h"
#include "store/password.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

using shell::MemoryPasswordStore;
using shell::TF_login;

namespace {
// A window declared after the fixture in a test is destroyed before it, so the database and the
// store passed to the window outlive it.
struct LoginFixture {
    TestDb t;
    MemoryPasswordStore store;
    MsgRecorder msgs;

    // Reads the column straight from the table, so a test sees what the login really wrote. An id
    // without a row gives a null string.
    QString stored(qint64 id) {
        auto s = t.db().prepare(QStringLiteral("SELECT s_pwd FROM s_user WHERE id=:id"));
        s.bind(":id", id);
        return s.next() ? s.text(0) : QString();
    }
    // The column name is pasted into the SQL because a bound parameter can only stand for a value,
    // so pass nothing but fixed column names. sys("isji") runs SELECT isji FROM sys_sys WHERE
    // id=1, and the number comes back as text, hence the comparisons with "1" and "0".
    QString sys(const char* column) {
        auto s = t.db().prepare(QStringLiteral("SELECT %1 FROM sys_sys WHERE id=1").arg(QLatin1String(column)));
        return s.next() ? s.text(0) : QString();
    }
};

// The three lookups go by object name. findChild() gives null for a name that is not there and the
// callers use the result unchecked, so renaming a widget in the window means renaming it here.
QComboBox* names(TF_login& w) { return w.findChild<QComboBox*>(QStringLiteral("sComboBox1")); }
QLineEdit* pwd(TF_login& w) { return w.findChild<QLineEdit*>(QStringLiteral("Edit1")); }
QCheckBox* remember(TF_login& w) { return w.findChild<QCheckBox*>(QStringLiteral("sCheckBox1")); }

// The check answers through the event loop once its thread is done.
void waitForCheck(TF_login& w) { QTRY_VERIFY_WITH_TIMEOUT(!w.checking(), 10000); }

// One complete attempt: on return the check has ended and its result can be read. A name that is
// not in the list makes findText() return -1, which leaves no member chosen; the tests pass an
// empty name for that. A timeout in waitForCheck() marks the test as failed but returns only from
// that helper.
void login(TF_login& w, const QString& name, const QString& password, bool rememberIt) {
    names(w)->setCurrentIndex(names(w)->findText(name));
    pwd(w)->setText(password);
    // Set both ways on every call, since the window may have ticked the box itself from the
    // remembered state.
    remember(w)->setChecked(rememberIt);
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label3")), Qt::LeftButton);
    waitForCheck(w);
}
} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void clearPasswordIsUpgradedToAHash() {
        LoginFixture f;
        // The password goes into s_user as clear text here, where other tests pass a
        // MakePasswordHash() value.
        const qint64 id = f.t.addMember(QStringLiteral("妈妈"), QStringLiteral("old123"));
        {
            TF_login w(f.t.db(), f.store);
            login(w, QStringLiteral("妈妈"), QStringLiteral("old123"), false);
            QVERIFY(w.loginSucceeded());
            QVERIFY(f.msgs.shown.isEmpty());
        }
        // The leading '$' shows that the clear text is gone; CheckPassword() then shows that the
        // hash belongs to the same password.
        QVERIFY(f.stored(id).startsWith(QLatin1Char('$')));
        QVERIFY(store::CheckPassword(QStringLiteral("old123"), f.stored(id)));
        // A second window has to log in against the new hash, so both stored forms are covered.
        TF_login again(f.t.db(), f.store);
        login(again, QStringLiteral("妈妈"), QStringLiteral("old123"), false);
        QVERIFY(again.loginSucceeded());
    }

    // The stored password is "secret1", so the row "other case" demands a comparison that respects
    // case, and the row "empty" that a blank field is refused like a wrong one.
    void wrongPasswordKeepsTheNameAndEmptiesThePassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("wrong") << "nope";
        QTest::newRow("empty") << "";
        QTest::newRow("other case") << "SECRET1";
    }
    void wrongPasswordKeepsTheNameAndEmptiesThePassword() {
        QFETCH(QString, typed);
        LoginFixture f;
        // The member who fails is the second in the list. A window that fell back to index 0 after
        // the error would show "爸爸" and be caught below.
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        f.t.addMember(QStringLiteral("儿子"), store::MakePasswordHash(QStringLiteral("secret1")));
        TF_login w(f.t.db(), f.store);
        w.show();
        // A widget reports hasFocus() only in the active window, so the focus check further down
        // needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        login(w, QStringLiteral("儿子"), typed, false);
        QVERIFY(!w.loginSucceeded());
        QCOMPARE(f.msgs.shown, QStringList{QStringLiteral("密码错误，请重新输入")});
        QCOMPARE(names(w)->currentText(), QStringLiteral("儿子"));
        QVERIFY(pwd(w)->text().isEmpty());
        QVERIFY(pwd(w)->hasFocus());
        QVERIFY(w.isVisible());
    }

    // Three starts over one database and one store: the first ticks the box, the second finds
    // everything filled in and unticks it, the third must come up plain.
    void rememberOnAndOff() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        f.t.addMember(QStringLiteral("妈妈"), store::MakePasswordHash(QStringLiteral("xyz9")));
        {
            TF_login w(f.t.db(), f.store);
            login(w, QStringLiteral("妈妈"), QStringLiteral("xyz9"), true);
            QVERIFY(w.loginSucceeded());
        }
        // sys_sys holds only the flag and the name. The password itself goes to the store, keyed
        // by the member's name, and ispwd stays empty.
        QCOMPARE(f.sys("isji"), QStringLiteral("1"));
        QCOMPARE(f.sys("isuser"), QStringLiteral("妈妈"));
        QCOMPARE(f.sys("ispwd"), QString());
        QCOMPARE(f.store.entries.value(QStringLiteral("妈妈")), QStringLiteral("xyz9"));
        {
            // next start: same member, box ticked, password filled
            TF_login w(f.t.db(), f.store);
            QCOMPARE(names(w)->currentText(), QStringLiteral("妈妈"));
            QVERIFY(remember(w)->isChecked());
            QCOMPARE(pwd(w)->text(), QStringLiteral("xyz9"));
            remember(w)->setChecked(false);
            QTest::keyClick(pwd(w), Qt::Key_Return); // Enter logs in too
            waitForCheck(w);
            QVERIFY(w.loginSucceeded());
        }
        QCOMPARE(f.sys("isji"), QStringLiteral("0"));
        QCOMPARE(f.sys("isuser"), QStringLiteral("妈妈")); // left as it was
        QVERIFY(f.store.entries.isEmpty());
        // isuser still names "妈妈", who is at index 1. Getting index 0 therefore shows that with
        // isji at 0 the name is not used.
        TF_login w(f.t.db(), f.store);
        QCOMPARE(names(w)->currentIndex(), 0);
        QVERIFY(!remember(w)->isChecked());
        QVERIFY(pwd(w)->text().isEmpty());
    }

    void rememberedNameThatNoLongerExists() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        // Sets up what an earlier run could have left behind: a remembered member who is not in
        // s_user, and a clear password in ispwd.
        f.t.db().execScript(QStringLiteral("UPDATE sys_sys SET isji=1, isuser='奶奶', ispwd='oldclear' WHERE id=1"));
        f.store.entries.insert(QStringLiteral("奶奶"), QStringLiteral("zzz"));
        TF_login w(f.t.db(), f.store);
        // No member is chosen rather than the first one, so the user has to pick a name before a
        // login can succeed.
        QCOMPARE(names(w)->currentIndex(), -1);
        QVERIFY(remember(w)->isChecked());
        login(w, QString(), QStringLiteral("zzz"), true); // no member chosen: refused
        QVERIFY(!w.loginSucceeded());
        QCOMPARE(f.msgs.last(), QStringLiteral("密码错误，请重新输入"));
        login(w, QStringLiteral("爸爸"), QStringLiteral("abc"), true);
        QVERIFY(w.loginSucceeded());
        QCOMPARE(f.sys("ispwd"), QString()); // an old clear value is overwritten
    }

    void passwordStoreNotAnswering() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        f.t.db().execScript(QStringLiteral("UPDATE sys_sys SET isji=1, isuser='爸爸' WHERE id=1"));
        // Has to happen before the window is constructed, because the constructor already fills
        // the password field from the store.
        f.store.answering = false;
        TF_login w(f.t.db(), f.store);
        QCOMPARE(names(w)->currentText(), QStringLiteral("爸爸"));
        QVERIFY(pwd(w)->text().isEmpty());
        // Without an answer from the store only the prefilled password is lost: the name still
        // comes from sys_sys, the login works and isji remains 1.
        login(w, QStringLiteral("爸爸"), QStringLiteral("abc"), true);
        QVERIFY(w.loginSucceeded());
        QCOMPARE(f.sys("isji"), QStringLiteral("1"));
    }

    void sameNameTwiceUsesTheFirstRow() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("小明"), store::MakePasswordHash(QStringLiteral("first")));
        f.t.addMember(QStringLiteral("小明"), store::MakePasswordHash(QStringLiteral("second")));
        TF_login w(f.t.db(), f.store);
        // findText() returns the first match, index 0, so the attempt is checked against the row
        // added first. "second" is refused although it belongs to the other row of that name.
        login(w, QStringLiteral("小明"), QStringLiteral("second"), false);
        QVERIFY(!w.loginSucceeded());
        login(w, QStringLiteral("小明"), QStringLiteral("first"), false);
        QVERIFY(w.loginSucceeded());
    }

    void closingWithoutLoggingIn() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        TF_login w(f.t.db(), f.store);
        w.show();
        QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Rejected is also the result a QDialog starts with, so it is the visibility check above
        // that shows the click had an effect.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.loginSucceeded());
    }

    // "管理员" sorts after other names byte by byte; the list keeps the order of adding.
    void membersInTheOrderTheyWereAdded() {
        LoginFixture f;
        // Sorted by their UTF-8 bytes these would come out as Zoe, anna, 儿子, 爸爸, 管理员, so the order
        // of adding cannot be mistaken for a sorted one.
        const QStringList added{QStringLiteral("管理员"), QStringLiteral("爸爸"), QStringLiteral("Zoe"),
                                QStringLiteral("儿子"), QStringLiteral("anna")};
        for (const QString& n : added)
            f.t.addMember(n, QStringLiteral("x"));
        TF_login w(f.t.db(), f.store);
        QStringList shown;
        for (int i = 0; i < names(w)->count(); ++i)
            shown << names(w)->itemText(i);
        QCOMPARE(shown, added);
        QCOMPARE(names(w)->currentText(), QStringLiteral("管理员"));
    }

    // While argon2id works, the window keeps handling events, shows a busy cursor and takes no
    // second attempt.
    void passwordCheckLeavesTheWindowResponsive() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        TF_login w(f.t.db(), f.store);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No name is picked here: the only member is already current at index 0.
        pwd(w)->setText(QStringLiteral("abc"));
        bool timerRan = false;
        // Queued before the click, it runs when the event loop next turns. It stores checking()
        // rather than true, so timerRan proves that the loop turned while the check was still
        // going on.
        QTimer::singleShot(0, &w, [&] { timerRan = w.checking(); });
        // A bare click instead of login(), which would wait for the end and hide the state in
        // between.
        QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label3")), Qt::LeftButton);
        QVERIFY(w.checking());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(!pwd(w)->isEnabled());
        QTest::keyClick(w.findChild<QLabel*>(QStringLiteral("Label3")), Qt::Key_Space); // ignored while checking
        waitForCheck(w);
        QVERIFY(timerRan);
        QVERIFY(w.loginSucceeded());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Override cursors belong to the whole application, so one left behind would also spoil
        // the later tests.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(f.msgs.shown.isEmpty());
    }

    void closingDuringTheCheckLogsNobodyIn() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        TF_login w(f.t.db(), f.store);
        w.show();
        pwd(w)->setText(QStringLiteral("abc"));
        QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label3")), Qt::LeftButton);
        // Closes the window while the check is under way. The busy cursor has to go at once, not
        // when the thread ends.
        QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
        QVERIFY(!QGuiApplication::overrideCursor());
        // A fixed wait rather than waitForCheck(), because the point is that a late answer changes
        // nothing.
        QTest::qWait(1500); // well past the check's end
        QVERIFY(!w.loginSucceeded());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(f.sys("isji"), QStringLiteral("0"));
    }

    // The login's own write failing (a read-only or locked file) is no login: the window stays,
    // "关闭" still ends it.
    void failedWriteIsNoLogin() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("爸爸"), store::MakePasswordHash(QStringLiteral("abc")));
        // The trigger aborts every UPDATE of sys_sys, so the password check passes and only the
        // write after it fails.
        f.t.db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON sys_sys "
                                           "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
        TF_login w(f.t.db(), f.store);
        w.show();
        login(w, QStringLiteral("爸爸"), QStringLiteral("abc"), true);
        QVERIFY(!w.loginSucceeded());
        QVERIFY(w.isVisible());
        QCOMPARE(f.msgs.shown.size(), 1);
        // The box was ticked, yet the password must not be kept for a login that did not go
        // through.
        QVERIFY(f.store.entries.isEmpty());
        QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.loginSucceeded());
    }

    void emptyMemberList() {
        LoginFixture f;
        TF_login w(f.t.db(), f.store);
        // With an empty list nothing can be chosen, and the refusal reads the same as for a wrong
        // password.
        login(w, QString(), QString(), false);
        QVERIFY(!w.loginSucceeded());
        QCOMPARE(f.msgs.last(), QStringLiteral("密码错误，请重新输入"));
    }

    // A protected book: the window asks for the book password first, then for the member's.
    void bookPasswordComesFirst() {
        LoginFixture f;
        f.t.addMember(QStringLiteral("妈妈"), store::MakePasswordHash(QStringLiteral("abc")));
        const QString password = QStringLiteral("一家人的 password");
        admin::bookpassword::protect(f.t.db(), f.t.settings(), password, {1, 64});
        // Makes sure the book really is protected now; otherwise the steps below would prove
        // nothing.
        QVERIFY(store::bookkey::openWithTextKey(f.t.path(), f.t.settings()) == nullptr);
        const QString path = f.t.path();
        // The path is captured by value, so the callback needs nothing from the fixture when the
        // window calls it.
        auto open = [path](const QString& typed) { return store::bookkey::openWithPassword(path, typed); };
        // Separate from f.store, so the book password, kept under "book", does not mix with the
        // members' passwords.
        MemoryPasswordStore books;

        TF_login w(f.store);
        // The same field, box and button serve both questions. Only the accessible names and the
        // hidden member list tell which one is being asked.
        w.askBookPassword(open, books, QStringLiteral("book"));
        QVERIFY(names(w)->isHidden());
        QCOMPARE(pwd(w)->accessibleName(), QStringLiteral("数据密码"));
        QCOMPARE(remember(w)->accessibleName(), QStringLiteral("记住数据密码"));
        // The first wrong value differs from the password only in one capital letter, the second
        // is empty. Both must leave the window still asking, with the field cleared.
        for (const QString& wrong : {QStringLiteral("一家人的 Password"), QString()}) {
            pwd(w)->setText(wrong);
            QTest::keyClick(pwd(w), Qt::Key_Return);
            waitForCheck(w);
            QCOMPARE(f.msgs.last(), QStringLiteral("数据密码错误，请重新输入。"));
            QVERIFY(w.askingBookPassword());
            QVERIFY(pwd(w)->text().isEmpty());
        }
        pwd(w)->setText(password);
        remember(w)->setChecked(true);
        QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label3")), Qt::LeftButton);
        waitForCheck(w);
        // BookOpened marks the halfway point. The login counts only after the member's password,
        // so the caller takes the database, attaches it and goes on with the same window.
        QCOMPARE(w.result(), TF_login::BookOpened);
        QCOMPARE(books.entries.value(QStringLiteral("book")), password);
        auto db = w.takeDatabase();
        QVERIFY(db);
        w.attach(*db);
        QVERIFY(!names(w)->isHidden());
        QCOMPARE(pwd(w)->accessibleName(), QStringLiteral("密码"));
        login(w, QStringLiteral("妈妈"), QStringLiteral("abc"), false);
        QVERIFY(w.loginSucceeded());

        // remembered: the next start opens the book by itself
        TF_login again(f.store);
        again.askBookPassword(open, books, QStringLiteral("book"));
        // No click is made: the password remembered under "book" is tried by itself, and the wait
        // lets that check finish.
        QTRY_VERIFY_WITH_TIMEOUT(!again.askingBookPassword(), 10000);
        QVERIFY(again.takeDatabase());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
