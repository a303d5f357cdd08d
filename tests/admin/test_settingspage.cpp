/*
 * Drives the settings page through mouse clicks on widgets found by object name, then checks what
 * reached the settings file, the book and the backup folder. A subclass of the page answers its
 * folder, file and password questions from plain fields, so no modal dialog stops a run. The tests
 * of the page build a TestDb first, then an AppContext over it, then the page; answers for
 * MsgRecorder are queued before the click that raises the question. After a restore or a change of
 * password the book is opened again from its path, because only a new connection shows which key
 * the file on disk is under.
 */
#include "admin/backupfiles.h"
#include "admin/bookpassworddialog.h"
#include "admin/settingspage.h"

#include "msgrecorder.h"
#include "testdb.h"

#include "store/appsettings.h"
#include "store/bookkey.h"
#include "ui/appcontext.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The page with the system dialogs answered by the test and the end of the program recorded.
class SettingsPage : public admin::Tf_sysset {
public:
    using Tf_sysset::Tf_sysset;
    // An empty string stands for Cancel in the folder dialog.
    QString folderAnswer;
    // Empty means Cancel here too; a restore test clears it for its first click.
    QString fileAnswer;
    // Counted instead of acted on, since really ending the program would end the test run. A
    // finished restore leaves 1, a refused or cancelled one 0.
    int ended = 0;
    std::optional<QString> chosen;  // the book password "typed twice"
    QStringList backupPasswords;    // answers to the backup's password, first first; then Cancel
    // Counts the Cancel as well: one wrong answer followed by the emptied list makes 2.
    int backupAsked = 0;
    bool failSwap = false;
    std::optional<QString> current; // the book password asked for before a change

    // cheap limits: the derivation is not what these tests are about
    static constexpr store::bookkey::Limits Cheap{1, 64};

protected:
    QString pickFolder() override { return folderAnswer; }
    QString pickBackupFile() override { return fileAnswer; }
    void endProgram() override { ++ended; }
    // The flag is ignored: whatever the page passes, it gets the same answer.
    std::optional<QString> choosePassword(bool) override { return chosen; }
    std::optional<QString> askCurrentPassword() override { return current; }
    // Consumes the answers from the front, so a page that asks again after a wrong password gets
    // the next one. The nullopt at the end is what stops that repetition, and the check keeps
    // takeFirst() from running on an empty list.
    std::optional<QString> askBackupPassword(bool) override {
        ++backupAsked;
        if (backupPasswords.isEmpty())
            return std::nullopt;
        return backupPasswords.takeFirst();
    }
    // The page derives keys with the same limits that the tests pass to keyFor() and expect from
    // readLimits().
    store::bookkey::Limits bookLimits() const override { return Cheap; }
    // Throwing from this hook interrupts the page after the book file has been replaced but before
    // it is open again, the point where a rollback has the most to undo.
    void bookSwapped() override {
        if (failSwap)
            throw std::runtime_error("power cut");
    }
};

// Finds a descendant by both object name and type. qFatal ends the whole run on a miss, because a
// returned null would crash later at a place that does not tell which name was wrong.
template <typename T> T* child(QWidget* root, const char* name) {
    auto* w = root->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// Looking for QAbstractButton lets one helper serve push buttons, radio buttons and check boxes.
void click(QWidget* root, const char* name) {
    QTest::mouseClick(child<QAbstractButton>(root, name), Qt::LeftButton);
}

// Reads the file itself rather than asking the settings object, so a test can tell a key that is
// absent from one that holds its default. A file that cannot be opened gives an empty string, so
// "does not contain" also holds before anything was written. The cast is there only to reach the
// path.
QString iniText(const TestDb& t) {
    QFile f(const_cast<TestDb&>(t).settings().path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Each slot sets up what it needs, so slots can be run alone or in another order. A slot ending in
// _data fills the rows for the slot of the same name.
class TestSettingsPage : public QObject {
    Q_OBJECT
private slots:
    void showsDefaultsWithoutSettingsFile() {
        TestDb t;
        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        page.show();
        // The number after the underscore is the option's index, the same number a click stores
        // under z_3.
        QVERIFY(child<QRadioButton>(&page, "sRadioGroup1_0")->isChecked());
        QCOMPARE(child<QRadioButton>(&page, "sRadioGroup1_0")->text(), QStringLiteral("欢迎页"));
        QCOMPARE(child<QRadioButton>(&page, "sRadioGroup1_6")->text(), QStringLiteral("用户设置"));
        // The default folder is displayed without being stored, as the check for a missing file
        // below confirms.
        QCOMPARE(child<QLineEdit>(&page, "sEdit1")->text(), admin::backups::defaultFolder());
        QVERIFY(!child<QCheckBox>(&page, "CheckBox1")->isChecked());
        QVERIFY(!QFile::exists(t.settings().path())); // showing writes nothing
    }

    // A data folder or book that other users can read is reported on the page, and its button
    // makes them the owner's only.
    void exposedBookIsReportedAndMadePrivate() {
        TestDb t;
        const QString folder = QFileInfo(t.path()).absolutePath();
        // The folder gets read and execute for others, the book read for its group, so both places
        // and two classes of user are covered.
        QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(t.path(), QFile::permissions(t.path()) | QFileDevice::ReadGroup));
        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        page.show();
        auto* text = child<QLabel>(&page, "privacyText");
        QVERIFY(text->isVisible());
        // The page shows paths with the platform's separators, so the expected path has to be
        // converted as well.
        QVERIFY(text->text().contains(QDir::toNativeSeparators(t.path())));
        click(&page, "makePrivate");
        QVERIFY(!text->isVisible());
        // The mask keeps only the bits that must be gone; whatever the owner's bits are does not
        // affect the comparison.
        QCOMPARE(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(t.path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // Writing through the connection that was open all along shows that the tightened
        // permissions left the owner able to work.
        t.addMember(QStringLiteral("仍可写入"));
    }

    void changesAreWrittenAtOnce() {
        TestDb t;
        QTemporaryDir out;
        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        page.show();
        MsgRecorder rec;
        const auto& s = t.settings();

        click(&page, "sRadioGroup1_3");
        // The fallback -1 is no option's index, so a missing entry cannot pass for a stored one.
        QCOMPARE(s.readInt(QStringLiteral("z_3"), -1), 3);

        // typing a folder changes nothing stored; the folder button stores its choice, Cancel nothing
        child<QLineEdit>(&page, "sEdit1")->setText(QStringLiteral("/typed"));
        page.folderAnswer = QString();
        click(&page, "sSpeedButton1");
        QCOMPARE(child<QLineEdit>(&page, "sEdit1")->text(), QStringLiteral("/typed"));
        // Reading z_4 through the settings object could return a fallback, so the absence of the
        // key is checked in the file's text.
        QVERIFY(!iniText(t).contains(QStringLiteral("z_4")));
        page.folderAnswer = out.path();
        click(&page, "sSpeedButton1");
        QCOMPARE(s.readText(QStringLiteral("z_4"), QString()), out.path());
        QCOMPARE(child<QLineEdit>(&page, "sEdit1")->text(), out.path());

        // the switch needs a folder
        child<QLineEdit>(&page, "sEdit1")->clear();
        click(&page, "CheckBox1");
        QCOMPARE(rec.last(), QStringLiteral("请先设置默认备份路径!"));
        QVERIFY(!iniText(t).contains(QStringLiteral("z_5")));
        QVERIFY(child<QCheckBox>(&page, "CheckBox1")->isChecked()); // keeps the tick the click gave it
        child<QLineEdit>(&page, "sEdit1")->setText(out.path());
        // The box is still ticked from the refused click, so this click unticks it and stores "0";
        // the next one ticks it and stores "1".
        click(&page, "CheckBox1");
        QCOMPARE(s.readText(QStringLiteral("z_5"), QString()), QStringLiteral("0"));
        click(&page, "CheckBox1");
        QCOMPARE(s.readText(QStringLiteral("z_5"), QString()), QStringLiteral("1"));

        // shown again: what was stored
        page.hide();
        page.show();
        QVERIFY(child<QRadioButton>(&page, "sRadioGroup1_3")->isChecked());
        QCOMPARE(child<QLineEdit>(&page, "sEdit1")->text(), out.path());
        QVERIFY(child<QCheckBox>(&page, "CheckBox1")->isChecked());
    }

    void backupNowUsesTheFieldAsShown() {
        TestDb t;
        QTemporaryDir out;
        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        page.show();
        MsgRecorder rec;
        // setText() stores nothing, so whatever the backup button does with this folder it can
        // only have taken from the field.
        child<QLineEdit>(&page, "sEdit1")->setText(out.filePath(QStringLiteral("missing")));
        click(&page, "Button7");
        QCOMPARE(rec.last(), QStringLiteral("请重新选择备份路径！"));
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("missing")))); // not created
        // A trailing slash must not keep an existing folder from being accepted.
        child<QLineEdit>(&page, "sEdit1")->setText(out.path() + QStringLiteral("/"));
        click(&page, "Button7");
        QCOMPARE(rec.last(), QStringLiteral("数据库备份成功！"));
        // Exactly one file: the refused attempt did not fall back to writing into the parent
        // folder.
        QCOMPARE(QDir(out.path()).entryList({QStringLiteral("*.xbak")}, QDir::Files).size(), 1);
    }

    // Record, back up, change, restore, open again: the backed-up data is back.
    void roundTripAsAUserWould() {
        QTemporaryDir out;
        TestDb t(TestDb::Content::Starting);
        const qint64 cat = t.addCategory(false, QStringLiteral("零食"), 0);
        const qint64 sub = t.addCategory(false, QStringLiteral("水果"), cat);
        t.addEntry(false, sub, yuan("8.80"), QDate(2024, 3, 1), 1, 1, QStringLiteral("苹果"));
        t.addEntry(false, sub, yuan("0.01"), QDate(2024, 3, 2), 1, 1, QStringLiteral("一分钱"));
        // SUM over no rows is NULL in SQL; COALESCE makes it 0, so an empty table can be compared
        // as a number too.
        const auto sum = [](store::Database& db) {
            return db.scalarInt(QStringLiteral("SELECT COALESCE(SUM(s_jine),0) FROM s_zhichu"));
        };
        // Amounts are whole ten-thousandths: the two entries above contribute 88000 and 100, so
        // losing even the one-cent entry would change this total.
        const qint64 backedUp = sum(t.db());

        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        page.show();
        MsgRecorder rec;
        child<QLineEdit>(&page, "sEdit1")->setText(out.path());
        click(&page, "Button7");
        QCOMPARE(rec.last(), QStringLiteral("数据库备份成功！"));
        const QStringList made = QDir(out.path()).entryList({QStringLiteral("*.xbak")}, QDir::Files);
        QCOMPARE(made.size(), 1);

        // One row is added and another deleted after the backup, so the restore has to take
        // something away and bring something back.
        t.addEntry(false, sub, yuan("500.00"), QDate(2024, 3, 3));
        t.db().execScript(QStringLiteral("DELETE FROM s_fl_z WHERE id = %1").arg(cat));
        // Guards the test itself: if the totals were equal here, the comparison at the end would
        // pass without any restore.
        QVERIFY(sum(t.db()) != backedUp);

        // Cancel in the file dialog, then Cancel in the question: nothing happens
        page.fileAnswer.clear();
        click(&page, "Button8");
        page.fileAnswer = QDir(out.path()).filePath(made.first());
        rec.clear();
        rec.answers = {false};
        click(&page, "Button8");
        // Comparing the whole list, not just the last message, shows that the declined question
        // was followed by nothing else.
        QCOMPARE(rec.shown, QStringList{QStringLiteral("还原数据后将覆盖现有数据，是否确定还原数据库？")});
        QCOMPARE(rec.captions.last(), QStringLiteral("系统提示"));
        QCOMPARE(page.ended, 0);
        QVERIFY(!ctx.skipCloseTimeBackup);

        rec.clear();
        rec.answers = {true};
        click(&page, "Button8");
        QCOMPARE(rec.last(), QStringLiteral("数据库还原成功，请关闭软件，再打开!"));
        QCOMPARE(page.ended, 1);
        // Changes together with the count of program ends: both move on a finished restore,
        // neither on a cancelled one.
        QVERIFY(ctx.skipCloseTimeBackup);

        // The page asks for a restart, so the result is read as the next start would read it: a
        // new connection with the key from the settings.
        auto reopened = store::Database::open(t.path(), store::appsettings::databasePassword(t.settings()).text());
        QCOMPARE(sum(*reopened), backedUp);
        QCOMPARE(reopened->scalarInt(QStringLiteral("SELECT count(*) FROM s_fl_z WHERE f_name = '零食'")), 1);
        QCOMPARE(reopened->scalarInt(QStringLiteral("SELECT count(*) FROM s_zhichu WHERE s_other = '一分钱'")), 1);
    }

    void restoreRefusesAForeignFile() {
        QTemporaryDir out;
        TestDb t;
        t.addMember(QStringLiteral("妈妈"));
        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        page.show();
        // The name has the extension of a real backup, so the refusal has to come from the
        // content.
        const QString foreign = out.filePath(QStringLiteral("photo.xbak"));
        {
            // The inner block closes the file, which flushes the bytes to disk before the page
            // reads them.
            QFile f(foreign);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, '\x42'));
        }
        page.fileAnswer = foreign;
        MsgRecorder rec;
        // The overwrite is confirmed, so what stops the restore is the check of the file and not a
        // Cancel.
        rec.answers = {true};
        click(&page, "Button8");
        QVERIFY(rec.last().contains(QStringLiteral("不是本软件的数据库备份")));
        QCOMPARE(page.ended, 0);
        QVERIFY(!ctx.skipCloseTimeBackup);
        // The one member is still there: the refusal came before the book was touched.
        QCOMPARE(t.count(QStringLiteral("s_user")), 1);
    }

    // Protect, back up, change, restore backups from before each step, take the password off.
    void bookPasswordProtectsTheBookAndItsBackups() {
        QTemporaryDir out;
        TestDb t;
        t.addMember(QStringLiteral("妈妈"));
        // The key a new book is under. Whether it still opens a file tells, all through this test,
        // if that file has been re-keyed.
        const QString wobtan = QString::fromLatin1(store::appsettings::FirstKey);
        // Chinese, a space, Latin letters and a digit in one password also exercise its conversion
        // to bytes.
        const QString first = QStringLiteral("家里的 Secret 1");
        const QString second = QStringLiteral("another pass 2");
        ui::AppContext ctx(t.db(), t.settings());
        int forgotten = 0;
        // Counts the calls the page makes to drop a remembered password.
        ctx.forgetBookPassword = [&] { ++forgotten; };
        SettingsPage page(ctx, nullptr);
        page.show();
        child<QLineEdit>(&page, "sEdit1")->setText(out.path());
        MsgRecorder rec;
        // The time is passed in, so the two backups of this test lie a day apart however fast it
        // runs.
        const QString before = admin::backups::write(t.db(), out.path(), QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        QVERIFY(!QFileInfo::exists(store::bookkey::limitsPath(before)));

        // the warning comes first; Cancel there changes nothing
        rec.answers = {false};
        click(&page, "protectBook");
        QVERIFY(rec.last().contains(QStringLiteral("无法找回")));
        // Opening with a wrong key throws, so a successful open is proof that the cancelled step
        // did not re-key the file.
        QVERIFY(store::Database::open(t.path(), wobtan));

        page.chosen = first;
        rec.clear();
        rec.answers = {true};
        click(&page, "protectBook");
        QCOMPARE(rec.last(), QStringLiteral("数据密码设置成功！以后每次启动先输入数据密码。"));
        // Three attempts pin down the new state: the old key fails, a wrong password fails with
        // its own exception type, and the right password reads the one member.
        QVERIFY_THROWS_EXCEPTION(store::DbError, store::Database::open(t.path(), wobtan));
        QVERIFY_THROWS_EXCEPTION(store::bookkey::WrongPassword, store::bookkey::openWithPassword(t.path(), second));
        QCOMPARE(store::bookkey::openWithPassword(t.path(), first)->scalarInt(QStringLiteral("SELECT count(*) FROM s_user")), 1);
        QVERIFY(store::appsettings::bookProtected(t.settings()));
        // Once the password opens the book, no text key may stay behind in the settings. The
        // search ignores case so that another spelling of the key name would be found too.
        QVERIFY(!iniText(t).contains(QStringLiteral("DatabasePassword"), Qt::CaseInsensitive));
        // A null pointer, not an exception, reports that the settings hold no key for this book,
        // so a caller can go on to ask for the password.
        QVERIFY(store::bookkey::openWithTextKey(t.path(), t.settings()) == nullptr);
        QVERIFY(!child<QPushButton>(&page, "protectBook")->isVisibleTo(&page));
        t.addMember(QStringLiteral("爸爸")); // the running connection goes on with the new key

        // a backup made now needs the password, and carries its limits
        const QString after = admin::backups::write(t.db(), out.path(), QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
        QVERIFY_THROWS_EXCEPTION(store::DbError, store::Database::open(after, wobtan));
        // readLimits() returns an optional, so that a file without limits can be told apart; the
        // expected value is wrapped to match.
        QCOMPARE(store::bookkey::readLimits(after), std::optional(SettingsPage::Cheap));
        // Repeats the derivation by hand from the backup, the password and the limits; the result
        // must be the backup's key.
        QVERIFY(store::Database::open(after, store::bookkey::keyFor(after, first, SettingsPage::Cheap).text()));

        // only with the password of now
        page.chosen = second;
        // The wrong current password has to stop the change although a new one is ready in chosen.
        // The single message and the book still opening with the first password show that it did.
        page.current = second;
        rec.clear();
        click(&page, "changeBookPassword");
        QCOMPARE(rec.shown, QStringList{QStringLiteral("数据密码错误，请重新输入。")});
        QVERIFY(store::bookkey::openWithPassword(t.path(), first));
        page.current = first;
        rec.clear();
        click(&page, "changeBookPassword");
        QCOMPARE(rec.last(), QStringLiteral("数据密码修改成功！"));
        // The count runs from the start of the test, so this is one call for the protection, the
        // refused attempt and the change together.
        QCOMPARE(forgotten, 1);
        QVERIFY_THROWS_EXCEPTION(store::bookkey::WrongPassword, store::bookkey::openWithPassword(t.path(), first));
        QVERIFY(store::bookkey::openWithPassword(t.path(), second));

        // the backup from before the change: asked for, a wrong answer asks again, Cancel refuses
        page.fileAnswer = after;
        // One wrong answer and then Cancel from the emptied list, hence two questions. The backup
        // is still under the first password, so the book's present one would not open it either.
        page.backupPasswords = {QStringLiteral("not it")};
        rec.clear();
        rec.answers = {true};
        click(&page, "Button8");
        QCOMPARE(page.backupAsked, 2);
        QVERIFY(rec.last().contains(QStringLiteral("不是本软件的数据库备份")));
        QCOMPARE(page.ended, 0);
        // Both members are still there, one more than the backup holds, so the book was not
        // replaced.
        QCOMPARE(t.count(QStringLiteral("s_user")), 2);

        // the backup from before the protection opens with the first key and is re-keyed
        page.fileAnswer = before;
        // The counter stands at 2 from the cancelled restore and must start again for the check
        // that nothing is asked now.
        page.backupAsked = 0;
        rec.clear();
        rec.answers = {true};
        click(&page, "Button8");
        QCOMPARE(rec.last(), QStringLiteral("数据库还原成功，请关闭软件，再打开!"));
        QCOMPARE(page.backupAsked, 0);
        // The backup was under the first key, but the restored book must not be, or the password
        // would no longer be what opens it.
        QVERIFY_THROWS_EXCEPTION(store::DbError, store::Database::open(t.path(), wobtan));
        // One member, because the second was added after this backup was made.
        QCOMPARE(store::bookkey::openWithPassword(t.path(), second)->scalarInt(QStringLiteral("SELECT count(*) FROM s_user")), 1);
    }

    void restoreAsksForTheBackupsPasswordAndTakingItOffLeavesAKeyInTheSettings() {
        QTemporaryDir out;
        TestDb t;
        const QString password = QStringLiteral("第一个数据密码");
        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        child<QLineEdit>(&page, "sEdit1")->setText(out.path());
        MsgRecorder rec;
        page.chosen = password;
        rec.answers = {true};
        click(&page, "protectBook");
        t.addMember(QStringLiteral("妈妈"));
        // Taken between the two members, so a count of 1 after the restore can only come from this
        // file.
        const QString protectedBackup = admin::backups::write(t.db(), out.path(), QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        t.addMember(QStringLiteral("爸爸"));

        rec.clear();
        rec.answers = {true};
        page.current = password;
        click(&page, "removeBookPassword");
        QCOMPARE(rec.last(), QStringLiteral("已取消数据密码。"));
        QVERIFY(!store::appsettings::bookProtected(t.settings()));
        // The limits file belongs to the password and goes away with it; if it stayed, the book
        // would still look like one that needs a password.
        QVERIFY(!QFileInfo::exists(store::bookkey::limitsPath(t.path())));
        const store::SecretText key = store::appsettings::databasePassword(t.settings());
        // The book does not go back to the key that new books share but gets a different one, kept
        // in the settings.
        QVERIFY(key.text() != QString::fromLatin1(store::appsettings::FirstKey));
        QVERIFY(store::Database::open(t.path(), key.text()));
        QVERIFY(store::bookkey::openWithTextKey(t.path(), t.settings()));

        // a backup made under the password: its password is asked for, and it comes back under the text key
        page.fileAnswer = protectedBackup;
        page.backupPasswords = {password};
        rec.clear();
        rec.answers = {true};
        click(&page, "Button8");
        QCOMPARE(page.backupAsked, 1);
        QCOMPARE(rec.last(), QStringLiteral("数据库还原成功，请关闭软件，再打开!"));
        // Opened with the key read before the restore: the backup was re-keyed to the key already
        // in the settings, and no new one was made.
        QCOMPARE(store::Database::open(t.path(), key.text())->scalarInt(QStringLiteral("SELECT count(*) FROM s_user")), 1);
    }

    void chosenPasswordIsLongEnoughAndTypedTheSameTwice_data() {
        // The columns are QString; QTest converts the narrow literals of the rows from UTF-8.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("refusal");
        // Each refused row breaks one rule only: seven equal characters fail on length, eight
        // differing in the last one fail on equality. The accepted text is nine characters long
        // and includes a space, a quote, a percent sign and an underscore.
        QTest::newRow("seven characters") << "1234567" << "1234567" << "数据密码至少要有 8 个字符。";
        QTest::newRow("two different") << "12345678" << "12345679" << "两次输入的数据密码不一样，请重新输入。";
        QTest::newRow("eight, the same") << "我家的账本 '%_" << "我家的账本 '%_" << "";
    }
    void chosenPasswordIsLongEnoughAndTypedTheSameTwice() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, refusal);
        MsgRecorder rec;
        admin::BookPasswordDialog d(admin::BookPasswordDialog::Mode::Choose, QStringLiteral("无法找回"), nullptr);
        d.show();
        child<QLineEdit>(&d, "bookPassword")->setText(first);
        child<QLineEdit>(&d, "bookPasswordAgain")->setText(second);
        QVERIFY(child<QLabel>(&d, "bookPasswordStrength")->text().startsWith(QStringLiteral("密码强度：")));
        // Return in the second field submits the dialog, so the test needs no button name.
        QTest::keyClick(child<QLineEdit>(&d, "bookPasswordAgain"), Qt::Key_Return);
        // For the accepted row the expected text is empty, meaning that no message came up.
        QCOMPARE(rec.last(), refusal);
        // One comparison covers both outcomes: accepted exactly when no refusal is expected.
        QCOMPARE(d.result() == QDialog::Accepted, refusal.isEmpty());
        if (refusal.isEmpty())
            QCOMPARE(d.password(), first);
    }

    // A failure between the swap and the reopening puts the old book back, on its old key.
    void aFailedProtectionLeavesTheBookOnItsOldKey() {
        TestDb t;
        t.addMember(QStringLiteral("妈妈"));
        // Stores the key explicitly, so the settings file has a line that the failed attempt must
        // leave in place; the text search below looks for it.
        t.settings().writeText(QStringLiteral("DatabasePassword"), QStringLiteral("wobtan"), QStringLiteral("Program"));
        ui::AppContext ctx(t.db(), t.settings());
        SettingsPage page(ctx, nullptr);
        MsgRecorder rec;
        page.chosen = QStringLiteral("never set 123");
        page.failSwap = true;
        rec.answers = {true};
        click(&page, "protectBook");
        // The message promises that nothing was changed; the checks that follow hold it to that
        // for the settings, the limits file, the key and the open connection.
        QVERIFY2(rec.last().contains(QStringLiteral("设置数据密码失败")) && rec.last().contains(QStringLiteral("没有任何改动")),
                 qPrintable(rec.last()));
        QVERIFY(!store::appsettings::bookProtected(t.settings()));
        QVERIFY(iniText(t).contains(QStringLiteral("DatabasePassword=wobtan")));
        QVERIFY(!QFileInfo::exists(store::bookkey::limitsPath(t.path())));
        QCOMPARE(store::Database::open(t.path(), QStringLiteral("wobtan"))->scalarInt(QStringLiteral("SELECT count(*) FROM s_user")), 1);
        t.addMember(QStringLiteral("爸爸")); // the connection is back on the old book
        // The page is never shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() asks whether the button would appear if the page did.
        QVERIFY(child<QPushButton>(&page, "protectBook")->isVisibleTo(&page));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSettingsPage)
#include "test_settingspage.moc"
