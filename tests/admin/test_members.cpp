/*
 * Checks deleting, editing and adding family members at three levels: the functions in
 * admin::members, the members page, and the member dialog on its own. Family supplies two members
 * with known entries, and the helpers find widgets by object name, type into them, and click.
 * Since a modal dialog blocks the click that opens it, onModal() must be called before that click.
 * Results are read back from the tables, from the recorded messages and from the names passed to
 * the context's forgetPassword callback.
 */
#include "admin/memberdialog.h"
#include "admin/members.h"
#include "admin/memberspage.h"

#include "msgrecorder.h"
#include "testdb.h"

#include "store/password.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Reads the column as it is stored, clear text or hash; a missing member gives an empty string,
// the same as an empty password would.
QString storedPassword(store::Database& db, qint64 id) {
    auto s = db.prepare(QStringLiteral("SELECT s_pwd FROM s_user WHERE id = :id"));
    s.bind(":id", id);
    return s.next() ? s.text(0) : QString();
}

// A table name cannot be bound as an SQL parameter, so it is put into the text; the callers pass
// literals.
qint64 entriesOf(store::Database& db, const char* table, qint64 member) {
    return db.scalarInt(
        QStringLiteral("SELECT count(*) FROM %1 WHERE s_userid = %2").arg(QLatin1String(table)).arg(member));
}

// Runs `drive` on the next modal dialog as soon as it is shown.
void onModal(std::function<void(QWidget*)> drive) {
    // drive is captured by copy because onModal() returns before the timer fires. Whatever the
    // caller's own lambda captures by reference must still be alive then, which holds as the click
    // follows in the same function.
    QTimer::singleShot(0, [drive] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        drive(w);
    });
}

void click(QWidget* root, const char* name) {
    auto* b = root->findChild<QPushButton*>(QLatin1String(name));
    // Returns from click() only, so a wrong button name is reported under that name while the
    // caller goes on.
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types each character as a key press, Chinese ones included.
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // keyClick() takes a plain char, which fits ASCII only. Other characters go as a key event
        // that carries the text itself with no known key code.
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QLineEdit* edit(QWidget* root, const char* name) {
    return root->findChild<QLineEdit*>(QLatin1String(name));
}

// Two members, each with income and expense entries.
struct Family {
    TestDb t;
    qint64 mum = 0, dad = 0;
    Family() {
        // clear passwords, as an older file holds them (hashing is slow on purpose)
        mum = t.addMember(QStringLiteral("妈妈"), QStringLiteral("mum1"));
        dad = t.addMember(QStringLiteral("爸爸"), QStringLiteral("dad2"));
        const qint64 inc = t.addCategory(true, QStringLiteral("工资"));
        const qint64 exp = t.addCategory(false, QStringLiteral("餐饮"));
        const QDate day(2024, 1, 5);
        // Each member gets one income entry and two expense entries; the different counts let a
        // test tell the two tables apart.
        for (qint64 m : {mum, dad}) {
            t.addEntry(true, inc, yuan("100.00"), day, m);
            t.addEntry(false, exp, yuan("12.50"), day, m);
            t.addEntry(false, exp, yuan("3.20"), day, m);
        }
    }
};

} // namespace

class TestMembers : public QObject {
    Q_OBJECT
private slots:
    void deleteTakesOnlyThatMembersEntriesAndNeverTheLast() {
        Family f;
        store::Database& db = f.t.db();
        // Deletes mum while dad remains, so the call returns true; the same call for dad below
        // returns false because he is then the last.
        QVERIFY(admin::members::removeWithEntries(db, f.mum));
        struct Row {
            const char* table;
            qint64 member;
            qint64 expected;
        };
        // Mum's rows must be gone from both tables while dad keeps his 1 and 2, which would catch
        // a delete that forgot to filter by member.
        for (const Row& r : {Row{"s_shouru", f.mum, 0}, Row{"s_zhichu", f.mum, 0}, Row{"s_shouru", f.dad, 1},
                             Row{"s_zhichu", f.dad, 2}})
            QCOMPARE(entriesOf(db, r.table, r.member), r.expected);
        QCOMPARE(f.t.count(QStringLiteral("s_user")), 1);
        // the last member stays, and so do their entries
        QVERIFY(!admin::members::removeWithEntries(db, f.dad));
        QCOMPARE(f.t.count(QStringLiteral("s_user")), 1);
        QCOMPARE(entriesOf(db, "s_zhichu", f.dad), 2);
    }

    void failedDeleteLeavesEverythingAsItWas() {
        Family f;
        store::Database& db = f.t.db();
        // Makes the delete from s_user fail while deletes from the entry tables still work. If the
        // entries were removed outside a shared transaction, mum's counts below would no longer be
        // 1 and 2.
        db.execScript(QStringLiteral("CREATE TEMP TRIGGER no_user_delete BEFORE DELETE ON s_user "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        QVERIFY_THROWS_EXCEPTION(store::DbError, admin::members::removeWithEntries(db, f.mum));
        QCOMPARE(f.t.count(QStringLiteral("s_user")), 2);
        QCOMPARE(entriesOf(db, "s_shouru", f.mum), 1);
        QCOMPARE(entriesOf(db, "s_zhichu", f.mum), 2);
    }

    void pageDeletesAfterOkAndThenDoesNothing() {
        Family f;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        admin::Tf_jtcy page(ctx, nullptr);
        page.show();
        auto* grid = page.findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        QCOMPARE(grid->rowCount(), 2);
        // The password column must not reach the grid's model at all, not merely be hidden from
        // view.
        QVERIFY(!grid->model()->hasField(QStringLiteral("s_pwd")));

        QStringList forgot;
        // Records the names the page asks to forget instead of touching any remembered password.
        ctx.forgetPassword = [&](const QString& name) { forgot << name; };
        MsgRecorder rec;
        rec.answers = {false}; // Cancel: nothing happens
        click(&page, "sSpeedButton7");
        QCOMPARE(rec.shown, QStringList{QStringLiteral("是否确定删除？删除用户，会删除和该账户相关联的记账信息！")});
        QCOMPARE(rec.captions.last(), QStringLiteral("栎栎理财软件删除提醒"));
        QCOMPARE(f.t.count(QStringLiteral("s_user")), 2);

        grid->selectRow(1); // 爸爸
        rec.answers = {true};
        click(&page, "sSpeedButton7");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->model()->text(0, QStringLiteral("s_name")), QStringLiteral("妈妈"));
        QCOMPARE(entriesOf(f.t.db(), "s_zhichu", f.dad), 0);
        QCOMPARE(entriesOf(f.t.db(), "s_zhichu", f.mum), 2);
        // Exactly one name: the cancelled attempt on the first row added nothing to the list.
        QCOMPARE(forgot, QStringList{QStringLiteral("爸爸")}); // and the password remembered for them

        rec.clear();
        // The answers were not set again, and none is needed, as the page stops before asking.
        click(&page, "sSpeedButton7"); // one member left: no question, nothing deleted
        QVERIFY(rec.shown.isEmpty());
        QCOMPARE(f.t.count(QStringLiteral("s_user")), 1);
    }

    // A password remembered under the member's old name goes when they are renamed or given a new
    // password; a change of the note alone leaves it.
    void editKeepsOrReplacesThePassword_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("logsIn");
        QTest::addColumn<QString>("refused");
        // The old name in the list means the page must call forgetPassword once with it; an empty
        // list means no call.
        QTest::addColumn<QStringList>("forgotten");
        const QStringList mum{QStringLiteral("妈妈")};
        QTest::newRow("renamed, empty keeps the old one")
            << QStringLiteral("母亲") << QString() << QStringLiteral("mum1") << QStringLiteral("x") << mum;
        QTest::newRow("renamed, new one replaces it") << QStringLiteral("母亲") << QStringLiteral("New9")
                                                      << QStringLiteral("New9") << QStringLiteral("mum1") << mum;
        QTest::newRow("same name, new password") << QStringLiteral("妈妈") << QStringLiteral("New9")
                                                 << QStringLiteral("New9") << QStringLiteral("mum1") << mum;
        // The note is changed in all the rows, since the test body always writes it; here it is
        // the only change, so nothing is forgotten.
        QTest::newRow("note only") << QStringLiteral("妈妈") << QString() << QStringLiteral("mum1")
                                   << QStringLiteral("x") << QStringList();
    }
    void editKeepsOrReplacesThePassword() {
        QFETCH(QString, newName);
        QFETCH(QString, typed);
        QFETCH(QString, logsIn);
        QFETCH(QString, refused);
        QFETCH(QStringList, forgotten);
        Family f;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        QStringList forgot;
        ctx.forgetPassword = [&](const QString& name) { forgot << name; };
        admin::Tf_jtcy page(ctx, nullptr);
        page.show();
        MsgRecorder rec;
        bool driven = false;
        // Registered before the click below, which returns only once the dialog has closed.
        onModal([&](QWidget* dlg) {
            QCOMPARE(edit(dlg, "sEdit1")->text(), QStringLiteral("妈妈"));
            QVERIFY(edit(dlg, "sEdit2")->text().isEmpty()); // a stored password is never shown
            edit(dlg, "sEdit1")->setText(newName);
            edit(dlg, "sEdit3")->setText(QStringLiteral("新备注"));
            // For the rows with an empty password this sends no keys, so the field stays as the
            // dialog opened it.
            typeText(edit(dlg, "sEdit2"), typed);
            click(dlg, "sSpeedButton4");
            driven = true;
        });
        click(&page, "sSpeedButton5"); // first row: 妈妈
        QVERIFY(driven);
        QCOMPARE(rec.shown, QStringList{QStringLiteral("保存成功！")});
        const QString stored = storedPassword(f.t.db(), f.mum);
        // An empty field leaves the stored value byte for byte, so the clear text mum1 is not
        // turned into a hash on the way; a typed password is stored hashed.
        if (typed.isEmpty())
            QCOMPARE(stored, QStringLiteral("mum1")); // untouched
        else
            QVERIFY(store::isPasswordHash(stored));
        // CheckPassword has to accept both forms, as stored is clear text in two of the rows and a
        // hash in the other two.
        QVERIFY(store::CheckPassword(logsIn, stored));
        QVERIFY(!store::CheckPassword(refused, stored));
        auto* grid = page.findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        QCOMPARE(grid->model()->text(0, QStringLiteral("s_name")), newName);
        // The list holds the name from before the edit, even when the member has been renamed.
        QCOMPARE(forgot, forgotten);
    }

    void passwordTakesLettersAndDigitsOnly_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed punctuation") << QStringLiteral("ab!c.d-1 ") << false << QStringLiteral("abcd1");
        QTest::newRow("typed Chinese") << QStringLiteral("密a码B9") << false << QStringLiteral("aB9");
        QTest::newRow("pasted") << QStringLiteral("x_y%z 中文'2\"") << true << QStringLiteral("xyz2");
        // Full-width digits are digits to Unicode but not ASCII ones, so both are dropped and only
        // ab is left.
        QTest::newRow("pasted full-width digits") << QStringLiteral("１２ab") << true << QStringLiteral("ab");
        // Twenty valid characters are cut to 16: the ten letters and the digits 0 to 5.
        QTest::newRow("pasted beyond 16")
            << QStringLiteral("abcdefghij0123456789") << true << QStringLiteral("abcdefghij012345");
    }
    void passwordTakesLettersAndDigitsOnly() {
        QFETCH(QString, input);
        QFETCH(bool, paste);
        QFETCH(QString, expected);
        TestDb t;
        admin::Tf_user_dialog dlg(t.db(), nullptr);
        QLineEdit* pwd = edit(&dlg, "sEdit2");
        QCOMPARE(pwd->echoMode(), QLineEdit::Password);
        // Pasting reaches the field without single key presses, so the filter has to work on both
        // paths.
        if (paste) {
            QApplication::clipboard()->setText(input);
            pwd->setFocus();
            pwd->paste();
        } else {
            typeText(pwd, input);
        }
        QCOMPARE(pwd->text(), expected);
    }

    void dialogChecksAndSaveAndContinue() {
        TestDb t;
        admin::Tf_user_dialog dlg(t.db(), nullptr);
        dlg.show();
        MsgRecorder rec;
        // With all fields empty only the name is asked for, so the name is checked before the
        // password.
        click(&dlg, "sSpeedButton2");
        QCOMPARE(rec.last(), QStringLiteral("请输入成员姓名"));
        typeText(edit(&dlg, "sEdit1"), QStringLiteral("小明"));
        click(&dlg, "sSpeedButton2");
        QCOMPARE(rec.last(), QStringLiteral("请输入登陆密码"));
        // Neither refused attempt may have written a row.
        QCOMPARE(t.count(QStringLiteral("s_user")), 0);

        QTest::keyClicks(edit(&dlg, "sEdit2"), QStringLiteral("pw12"));
        edit(&dlg, "sEdit3")->setText(QStringLiteral("备注 'quoted' 100%_"));
        // The second click types nothing anew: the fields keep their contents after a save, so it
        // adds a second member with the same name.
        click(&dlg, "sSpeedButton2");
        click(&dlg, "sSpeedButton2");
        // Skips the two refusals recorded earlier, leaving one success message for each click.
        QCOMPARE(rec.shown.mid(2), (QStringList{QStringLiteral("保存成功！"), QStringLiteral("保存成功！")}));
        QVERIFY(dlg.isVisible());
        auto s = t.db().prepare(QStringLiteral("SELECT s_name, s_pwd, s_other FROM s_user"));
        QStringList hashes;
        while (s.next()) {
            QCOMPARE(s.text(0), QStringLiteral("小明"));
            // Quotes, the percent sign and the underscore must come back unchanged, which shows
            // that the note is not pasted raw into the SQL.
            QCOMPARE(s.text(2), QStringLiteral("备注 'quoted' 100%_"));
            hashes << s.text(1);
        }
        QCOMPARE(hashes.size(), 2);
        QVERIFY(store::CheckPassword(QStringLiteral("pw12"), hashes[0]));
        QVERIFY(store::isPasswordHash(hashes[1]) && hashes[1] != hashes[0]); // same password, own salt
        QCOMPARE(edit(&dlg, "sEdit1")->maxLength(), 20);
        QCOMPARE(edit(&dlg, "sEdit3")->maxLength(), 50);
    }

    void updatingAMissingMemberIsRefused() {
        TestDb t;
        // No member was added, so id 42 matches no row. Both forms of the call must throw instead
        // of quietly updating nothing: nullopt keeps the password, a value replaces it.
        QVERIFY_THROWS_EXCEPTION(store::DbError,
                                 admin::members::update(t.db(), 42, QStringLiteral("无人"), QString(), std::nullopt));
        QVERIFY_THROWS_EXCEPTION(store::DbError, admin::members::update(t.db(), 42, QStringLiteral("无人"), QString(),
                                                                        QStringLiteral("secret")));
    }
};

QTEST_MAIN(TestMembers)
#include "test_members.moc"
