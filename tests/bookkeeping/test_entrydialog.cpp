/*
 * Works the dialog that records an expense or an income by keyboard and mouse, then reads the
 * entry tables with plain SQL to see what was stored. Fixture prepares a small book, fixes the
 * program's current day and records messages; Dialog opens either kind over it and gives the
 * widgets readable names. A test creates the Fixture first, so the dialog loads the prepared rows
 * and is gone before the book is. Categories are chosen through the picker, because the field
 * itself accepts no typing.
 */
#include "msgrecorder.h"
#include "screen.h"
#include "testdb.h"

#include "bookkeeping/categorypicker.h"
#include "bookkeeping/entrydialog.h"
#include "categories/categoryadddialog.h"
#include "categories/register.h"
#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/appcontext.h"
#include "ui/datefield.h"
#include "ui/errortext.h"
#include "ui/pageregistry.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

using namespace bookkeeping;
using namespace screen;
using store::EntryKind;

namespace {

// A fixed day keeps stored dates and the counting of days independent of when the tests run.
const QDate Today(2026, 3, 15);

// A household with two members, two accounts and, for each kind, two top-level categories: the
// first with two sub-categories, the second with none.
struct Fixture {
    // Everything below is initialised from t, so it has to stay the first member.
    TestDb t;
    ui::AppContext ctx{t.db(), t.settings()};
    ui::PageRegistry registry; // the add-category dialogs come from their own subsystem
    MsgRecorder msgs;
    // These initialisers insert rows in the order of declaration. Dad and cash come first and are
    // what a new dialog is expected to preselect; a top-level category has to stand above the
    // sub-categories that use its id.
    qint64 dad = t.addMember(QStringLiteral("爸爸"));
    qint64 mum = t.addMember(QStringLiteral("妈妈"));
    qint64 cash = t.addAccount(QStringLiteral("现金"));
    qint64 bank = t.addAccount(QStringLiteral("银行卡"));
    qint64 food = t.addCategory(false, QStringLiteral("餐饮"));
    qint64 lunch = t.addCategory(false, QStringLiteral("午餐"), food);
    qint64 dinner = t.addCategory(false, QStringLiteral("晚餐"), food);
    qint64 empty = t.addCategory(false, QStringLiteral("空大类"));
    qint64 work = t.addCategory(true, QStringLiteral("工资收入"));
    qint64 salary = t.addCategory(true, QStringLiteral("工资"), work);
    qint64 bonus = t.addCategory(true, QStringLiteral("奖金"), work);

    Fixture() {
        categories::registerPages(registry);
        ctx.registry = &registry;
        // The clock is shared by the whole process, so a dialog opened later sees this day without
        // being told.
        store::Clock::setToday(Today);
    }
    // A null date takes the fixed day back, so that it does not outlive the fixture.
    ~Fixture() { store::Clock::setToday(QDate()); }

    static const char* table(EntryKind k) { return store::infoOf(k).entries; }
    // Must name the same category as subName(): lunch for expenses, salary for income. The edit
    // test passes one as id and the other as text.
    qint64 sub(EntryKind k) { return k == EntryKind::Expense ? lunch : salary; }
    QString subName(EntryKind k) { return k == EntryKind::Expense ? QStringLiteral("午餐") : QStringLiteral("工资"); }
};

// Owns one dialog of either kind. The arrow reaches the dialog's own methods, the dot the widget
// accessors here, so d->isVisible() asks the dialog and d.amount() finds a field.
struct Dialog {
    std::unique_ptr<EntryDialog> d;
    // Without an id the dialog starts a new entry; with one it edits that entry, and the name is
    // the category text to show.
    Dialog(Fixture& f, EntryKind k, const QString& id = {}, const QString& name = {}) {
        if (k == EntryKind::Expense)
            d = std::make_unique<Tf_zhichu_dialog>(f.ctx, id, name, nullptr);
        else
            d = std::make_unique<Tf_shouru_dialog>(f.ctx, id, name, nullptr);
        // Focus is tested throughout, and a widget only receives it in an active window.
        showActive(d.get());
    }
    EntryDialog* operator->() { return d.get(); }
    template <typename T> T* w(const char* name) { return child<T>(d.get(), name); }
    QLineEdit* category() { return w<QLineEdit>("sComboEdit1"); }
    ui::AmountField* amount() { return w<ui::AmountField>("sCalcEdit1"); }
    QComboBox* member() { return w<QComboBox>("sDBLookupComboBox1"); }
    QComboBox* account() { return w<QComboBox>("sDBLookupComboBox3"); }
    QLineEdit* note() { return w<QLineEdit>("sEdit2"); }
    ui::DateField* date() { return w<ui::DateField>("sDateEdit2"); }
    QTabWidget* picker() { return w<QTabWidget>("sPageControl1"); }
    // The tab at index 0 lists the sub-categories, the one at index 1 the frequently used ones.
    ui::DataGrid* tree() { return w<ui::DataGrid>("DBGridEh1"); }
    ui::DataGrid* frequent() { return w<ui::DataGrid>("DBGridEh2"); }

    // Enters the category field as the user does, with Tab from the date, and clicks the name.
    void pick(const QString& name) {
        // Focus is put on the date first because it is the arrival by Tab that opens the picker.
        date()->setFocus();
        QTest::keyClick(date(), Qt::Key_Tab);
        QVERIFY(picker()->isVisible());
        // The picker comes back on the tab last used, so the wanted one is selected explicitly.
        picker()->setCurrentIndex(0);
        // -1 if the name is not listed. The check that follows then leaves this helper, but not
        // the test that called it.
        const int row = rowNamed(tree(), name);
        QVERIFY2(row >= 0, qPrintable(name));
        clickRow(tree(), row);
    }
};

// Shared by the tests that run once for each kind.
void addKinds() {
    QTest::addColumn<EntryKind>("kind");
    QTest::newRow("expense") << EntryKind::Expense;
    QTest::newRow("income") << EntryKind::Income;
}

// One row of an entry table, with the amount in ten-thousandths as the database holds it.
struct Stored {
    qint64 category, amount, member, account;
    QString note, day;
};

// Returns the rows in the order of their ids, so index 0 is the oldest entry. The table name is
// put into the text because SQL parameters can stand for values but not for tables.
QList<Stored> stored(TestDb& t, EntryKind k) {
    auto s = t.db().prepare(QStringLiteral("SELECT f_fenleiid, s_jine, s_userid, s_zhanghuid, s_other, s_date, "
                                           "typeof(s_other) FROM %1 ORDER BY id")
                                .arg(QLatin1String(Fixture::table(k))));
    QList<Stored> list;
    while (s.next()) {
        // SQLite can keep a NULL or another type in a text column, and the text read from it would
        // hide that. qFatal is used because QVERIFY returns without a value and so does not
        // compile in a function that returns a list.
        if (s.text(6) != QStringLiteral("text"))
            qFatal("note not stored as text");
        // The indexes follow the order of the SELECT list; column 6 is the type checked above.
        list << Stored{s.integer(0), s.integer(1), s.integer(2), s.integer(3), s.text(4), s.text(5)};
    }
    return list;
}

} // namespace

class TestEntryDialog : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyInNewMode_data() { addKinds(); }
    void opensEmptyInNewMode() {
        QFETCH(EntryKind, kind);
        Fixture f;
        Dialog d(f, kind);
        const bool expense = kind == EntryKind::Expense;
        QCOMPARE(d->windowTitle(), expense ? QStringLiteral("支出记账") : QStringLiteral("收入记账"));
        QCOMPARE(d.member()->accessibleName(), expense ? QStringLiteral("付款 人：") : QStringLiteral("收款 人："));
        QCOMPARE(d.date()->day(), Today);
        QCOMPARE(d.amount()->text(), QStringLiteral("0"));
        QCOMPARE(d.category()->text(), QString());
        QCOMPARE(d->chosenCategoryId(), QString());
        // Member and account are preselected with the first row of their tables.
        QCOMPARE(d.member()->currentData().toLongLong(), f.dad);
        QCOMPARE(d.account()->currentData().toLongLong(), f.cash);
        QVERIFY(!d.picker()->isVisible());
        QCOMPARE(QApplication::focusWidget(), d.date());
        QCOMPARE(d.note()->maxLength(), 80);
        // Checks the tab order at its end: after the note comes the button that closes the dialog.
        d.note()->setFocus();
        QTest::keyClick(d.note(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sSpeedButton5"));
        QCOMPARE(d.amount()->maxLength(), 14);
    }

    void categoryFieldTakesNoKeys() {
        Fixture f;
        Dialog d(f, EntryKind::Expense);
        // A choice is made first, so that the erasing keys below have something they could remove.
        d.pick(QStringLiteral("晚餐"));
        d.category()->setFocus();
        QTest::keyClicks(d.category(), QStringLiteral("abc"));
        QTest::keyClick(d.category(), Qt::Key_Backspace);
        QTest::keyClick(d.category(), Qt::Key_Delete);
        QTest::keyClick(d.category(), Qt::Key_X, Qt::ControlModifier);
        // nor text committed by an input method (pinyin), nor the middle button's paste
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("早餐"));
        // Sent straight to the field, since no input method is running in a test. Committed text
        // arrives as this event and not as key presses, so a filter on keys alone would let it in.
        QApplication::sendEvent(d.category(), &commit);
        QTest::mouseClick(d.category(), Qt::MiddleButton);
        QCOMPARE(d.category()->text(), QStringLiteral("晚餐"));
        // The text and the id behind it have to stay together; a save depends on both.
        QCOMPARE(d->chosenCategoryId(), QString::number(f.dinner));
    }

    // The picker lists sub-categories only; a top-level choice narrows it, "全部显示" widens it again.
    void pickerTree() {
        Fixture f;
        f.t.addCategory(false, QStringLiteral("交通"));
        const qint64 bus =
            f.t.addCategory(false, QStringLiteral("公交"),
                            f.t.db().scalarInt(QStringLiteral("SELECT id FROM s_fl_z WHERE f_name='交通'")));
        Dialog d(f, EntryKind::Expense);
        // A new dialog has the focus on the date, so a single Tab reaches the category field.
        QTest::keyClick(d.date(), Qt::Key_Tab);
        QVERIFY(d.picker()->isVisible());
        QCOMPARE(d.picker()->geometry(), QRect(224, 16, 257, 217));
        QCOMPARE(d.picker()->currentWidget()->objectName(), QStringLiteral("sTabSheet1"));
        auto* parents = d.w<QComboBox>("sComboBox1");
        // "全部显示" and three top-level categories: two from the fixture and the one added here.
        QCOMPARE(parents->count(), 4);
        QCOMPARE(parents->itemText(0), QStringLiteral("全部显示"));
        QCOMPARE(parents->currentIndex(), 0);
        const QStringList all{QStringLiteral("午餐"), QStringLiteral("晚餐"), QStringLiteral("公交")};
        QCOMPARE(fieldTexts(d.tree(), QStringLiteral("f_name")), all);
        QCOMPARE(d.tree()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("小类名称"));

        // A top-level category without sub-categories leaves the list empty; it is not offered as
        // a choice itself.
        parents->setCurrentIndex(parents->findText(QStringLiteral("空大类")));
        QCOMPARE(d.tree()->rowCount(), 0);
        parents->setCurrentIndex(parents->findText(QStringLiteral("交通")));
        QCOMPARE(fieldTexts(d.tree(), QStringLiteral("f_name")), QStringList{QStringLiteral("公交")});
        parents->setCurrentIndex(0);
        QCOMPARE(fieldTexts(d.tree(), QStringLiteral("f_name")), all);

        parents->setCurrentIndex(parents->findText(QStringLiteral("交通")));
        clickRow(d.tree(), 0);
        QCOMPARE(d.category()->text(), QStringLiteral("公交"));
        QCOMPARE(d->chosenCategoryId(), QString::number(bus));
        QVERIFY(!d.picker()->isVisible());
        // After a choice the focus moves on to the amount, so the user can type right away.
        QCOMPARE(QApplication::focusWidget(), d.amount());

        // the drop button opens it again, on the tab last used, with "全部显示"
        d.picker()->setCurrentIndex(1);
        // The drop button is the line edit's first action. The list was last narrowed to one
        // category, so index 0 below shows that opening resets it.
        d.category()->actions().first()->trigger();
        QVERIFY(d.picker()->isVisible());
        QCOMPARE(d.picker()->currentIndex(), 1);
        QCOMPARE(parents->currentIndex(), 0);
    }

    // Entries dated after today minus 30 (expense) or 60 (income) days count, most used first.
    void frequentList_data() {
        QTest::addColumn<EntryKind>("kind");
        QTest::addColumn<int>("days");
        QTest::newRow("expense") << EntryKind::Expense << 30;
        QTest::newRow("income") << EntryKind::Income << 60;
    }
    // With today at 15 March and 30 days, the entry 29 days back is of 14 February and counts,
    // while the one 30 days back, 13 February, does not.
    void frequentList() {
        QFETCH(EntryKind, kind);
        QFETCH(int, days);
        Fixture f;
        const bool income = kind == EntryKind::Income;
        const qint64 a = income ? f.salary : f.lunch; // once, days - 1 ago
        const qint64 b = income ? f.bonus : f.dinner; // exactly `days` ago (not counted), today and tomorrow
        const qint64 parent = income ? f.work : f.food;
        const qint64 c = f.t.addCategory(income, QStringLiteral("常用"), parent); // three times today
        const qint64 d = f.t.addCategory(income, QStringLiteral("过期"), parent); // only `days` ago
        f.t.addEntry(income, a, yuan("1"), Today.addDays(-(days - 1)));
        f.t.addEntry(income, b, yuan("1"), Today.addDays(-days));
        f.t.addEntry(income, b, yuan("1"), Today);
        // Days after today count as well; the window has a lower end only.
        f.t.addEntry(income, b, yuan("1"), Today.addDays(1));
        for (int i = 0; i < 3; ++i)
            f.t.addEntry(income, c, yuan("1"), Today);
        f.t.addEntry(income, c, yuan("1"), Today.addDays(-days - 1));
        f.t.addEntry(income, d, yuan("1"), Today.addDays(-days));
        Dialog dlg(f, kind);
        QTest::keyClick(dlg.date(), Qt::Key_Tab);
        // Counted are 3 for c, 2 for b and 1 for a. If the boundary day counted, b would reach 3
        // as well and d would turn up in the list.
        QCOMPARE(fieldTexts(dlg.frequent(), QStringLiteral("f_fenleiid")),
                 (QStringList{QString::number(c), QString::number(b), QString::number(a)}));
    }

    void choosingFromFrequentList() {
        Fixture f;
        // The only entry in the book, so the frequent list has exactly one row to click.
        f.t.addEntry(false, f.dinner, yuan("1"), Today);
        Dialog d(f, EntryKind::Expense);
        QTest::keyClick(d.date(), Qt::Key_Tab);
        d.picker()->setCurrentIndex(1);
        QCOMPARE(fieldTexts(d.frequent(), QStringLiteral("f_name")), QStringList{QStringLiteral("晚餐")});
        clickRow(d.frequent(), 0);
        QCOMPARE(d.category()->text(), QStringLiteral("晚餐"));
        QCOMPARE(d->chosenCategoryId(), QString::number(f.dinner));
        QVERIFY(!d.picker()->isVisible());
    }

    void newCategoryIsListedOnceTheAddDialogCloses() {
        Fixture f;
        Dialog d(f, EntryKind::Expense);
        QTest::keyClick(d.date(), Qt::Key_Tab);
        bool sawAddDialog = false;
        // The click below does not return while the add dialog runs its own modal loop. The timer
        // is set beforehand and fires inside that loop, which is the only chance to operate the
        // dialog.
        QTimer::singleShot(0, [&] {
            auto* add = qobject_cast<categories::TF_zc_class*>(QApplication::activeModalWidget());
            sawAddDialog = add != nullptr;
            if (!add) {
                // Closes whatever else came up, so the click returns and the test fails instead of
                // hanging.
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            child<QLineEdit>(add, "sEdit2")->setText(QStringLiteral("夜宵"));
            click(add, "sSpeedButton2");
            // Closing ends the modal loop. The name has been saved by the click before, and the
            // entry dialog then reads its list again.
            click(add, "sSpeedButton3");
        });
        click(d.d.get(), "sSpeedButton3");
        QVERIFY(sawAddDialog);
        QVERIFY(d.picker()->isVisible());
        QVERIFY(rowNamed(d.tree(), QStringLiteral("夜宵")) >= 0);
    }

    void savingWithoutCategoryOpensThePicker() {
        Fixture f;
        Dialog d(f, EntryKind::Expense);
        // With an amount filled in, the missing category is the only reason left to refuse the
        // save.
        d.amount()->setText(QStringLiteral("12"));
        click(d.d.get(), "sSpeedButton4");
        QCOMPARE(f.msgs.shown, QStringList{QStringLiteral("请选择分类小类！")});
        QCOMPARE(QApplication::focusWidget(), d.category());
        QVERIFY(d.picker()->isVisible());
        QVERIFY(d->isVisible());
        // entrySaved() must stay false, since it tells whether the dialog has written anything.
        QVERIFY(!d->entrySaved());
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 0);
    }

    // Whatever changed the shown name past the filters, the save refuses it and shows the choice.
    void categoryTextThatIsNotTheChoiceIsRefused() {
        Fixture f;
        Dialog d(f, EntryKind::Expense);
        d.pick(QStringLiteral("晚餐"));
        // setText() goes past the filters that stop typing, which leaves a text that does not
        // match the chosen id.
        d.category()->setText(QStringLiteral("早餐"));
        click(d.d.get(), "sSpeedButton4");
        QCOMPARE(f.msgs.shown.size(), 1);
        // The message quotes the text that was found, while the field returns to the name of the
        // actual choice.
        QVERIFY2(f.msgs.last().contains(QStringLiteral("早餐")), qPrintable(f.msgs.last()));
        QCOMPARE(d.category()->text(), QStringLiteral("晚餐"));
        QVERIFY(stored(f.t, EntryKind::Expense).isEmpty());
    }

    void amounts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("units"); // -1: refused
        QTest::newRow("zero") << QStringLiteral("0") << qint64(0);
        // One unit is a ten-thousandth: 12.34 becomes 123400, and .5 becomes 5000.
        QTest::newRow("cents") << QStringLiteral("12.34") << qint64(123400);
        QTest::newRow("half") << QStringLiteral(".5") << qint64(5000);
        QTest::newRow("largest") << QStringLiteral("99999999.99") << qint64(999999999900);
        // Erased is not zero: "0" above is stored as an amount of 0, an empty field is refused.
        QTest::newRow("erased") << QString() << qint64(-1);
        QTest::newRow("only a point") << QStringLiteral(".") << qint64(-1);
    }
    void amounts() {
        QFETCH(QString, typed);
        QFETCH(qint64, units);
        Fixture f;
        Dialog d(f, EntryKind::Expense);
        d.pick(QStringLiteral("午餐"));
        // The field starts with "0", which has to go so that the typed characters stand alone.
        d.amount()->selectAll();
        QTest::keyClick(d.amount(), Qt::Key_Backspace);
        QTest::keyClicks(d.amount(), typed);
        // The field leaves the text as typed: ".5" is not completed to "0.5" while the user is
        // still in it.
        QCOMPARE(d.amount()->text(), typed);
        click(d.d.get(), "sSpeedButton4");
        const auto rows = stored(f.t, EntryKind::Expense);
        if (units < 0) {
            QCOMPARE(f.msgs.shown, QStringList{QStringLiteral("请输入金额！")});
            QCOMPARE(QApplication::focusWidget(), d.amount());
            QVERIFY(rows.isEmpty());
            QVERIFY(d->isVisible());
        } else {
            QCOMPARE(f.msgs.shown, QStringList{QStringLiteral("保存成功！")});
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].amount, units);
            QVERIFY(!d->isVisible()); // "保存" closes after a successful save
        }
    }

    void notesAreStoredAsTyped_data() {
        QTest::addColumn<QString>("note");
        // Qt compares a null string as equal to an empty one, so the comparison cannot tell them
        // apart; the type check in stored() makes sure that empty text and not NULL was written.
        QTest::newRow("empty") << QString();
        // Pasted into the SQL text, this note would end the string early; stored unchanged, it
        // shows that the note is passed as a value.
        QTest::newRow("quotes") << QStringLiteral("it's \"good\" '; DROP TABLE s_zhichu; --");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _off_");
        QTest::newRow("emoji") << QStringLiteral("生日🎂蛋糕👍");
        // Leading and trailing blanks belong to the note and are not trimmed.
        QTest::newRow("blanks") << QStringLiteral("  两边空格  ");
    }
    void notesAreStoredAsTyped() {
        QFETCH(QString, note);
        Fixture f;
        Dialog d(f, EntryKind::Income);
        d.pick(QStringLiteral("奖金"));
        d.amount()->setText(QStringLiteral("5"));
        d.note()->setText(note);
        click(d.d.get(), "sSpeedButton2");
        const auto rows = stored(f.t, EntryKind::Income);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].note, note);
        QCOMPARE(rows[0].category, f.bonus);
        QCOMPARE(rows[0].day, QStringLiteral("2026-03-15"));
        // The entry went to the income table alone.
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 0);
    }

    // Edit, then "保存并继续添加" twice: the first save updates the entry, the second adds one.
    void editThenContinueTwice_data() { addKinds(); }
    void editThenContinueTwice() {
        QFETCH(EntryKind, kind);
        Fixture f;
        const bool income = kind == EntryKind::Income;
        const qint64 other = income ? f.bonus : f.dinner;
        const QString otherName = income ? QStringLiteral("奖金") : QStringLiteral("晚餐");
        // Member and account are deliberately the second of each list, so finding them in the
        // dialog proves they were loaded and not just preselected.
        const qint64 id =
            f.t.addEntry(income, f.sub(kind), yuan("8.5"), QDate(2026, 3, 1), f.mum, f.bank, QStringLiteral("旧备注"));
        Dialog d(f, kind, QString::number(id), f.subName(kind));
        QCOMPARE(d.category()->text(), f.subName(kind));
        QCOMPARE(d->chosenCategoryId(), QString::number(f.sub(kind)));
        QCOMPARE(d.amount()->text(), QStringLiteral("8.5"));
        QCOMPARE(d.date()->day(), QDate(2026, 3, 1));
        QCOMPARE(d.member()->currentData().toLongLong(), f.mum);
        QCOMPARE(d.account()->currentData().toLongLong(), f.bank);
        QCOMPARE(d.note()->text(), QStringLiteral("旧备注"));

        d.amount()->setText(QStringLiteral("9"));
        d.note()->setText(QStringLiteral("改过"));
        click(d.d.get(), "sSpeedButton2");
        QCOMPARE(f.msgs.shown, QStringList{QStringLiteral("保存成功！")});
        QVERIFY(d->entrySaved());
        QVERIFY(d->isVisible());
        // The id must be dropped after the first save, or the second one would overwrite the same
        // entry again.
        QCOMPARE(d->editingEntryId(), QString());
        // what stays and what is cleared for the next entry
        QCOMPARE(d.date()->day(), QDate(2026, 3, 1));
        QCOMPARE(d.member()->currentData().toLongLong(), f.mum);
        QCOMPARE(d.account()->currentData().toLongLong(), f.bank);
        QCOMPARE(d.amount()->text(), QStringLiteral("0"));
        QCOMPARE(d.category()->text(), QString());
        QCOMPARE(d->chosenCategoryId(), QString());
        QCOMPARE(d.note()->text(), QString());

        // Saving now must not repeat the old category. It is refused and adds no row, as the final
        // count of two shows.
        click(d.d.get(), "sSpeedButton2"); // no category chosen yet
        QCOMPARE(f.msgs.last(), QStringLiteral("请选择分类小类！"));
        d.pick(otherName);
        d.amount()->setText(QStringLiteral("3"));
        click(d.d.get(), "sSpeedButton2");
        QCOMPARE(f.msgs.last(), QStringLiteral("保存成功！"));

        const auto rows = stored(f.t, kind);
        QCOMPARE(rows.size(), 2);
        // The first row is the edited one: 9 is stored as 90000, with the member it had before.
        QCOMPARE(rows[0].category, f.sub(kind));
        QCOMPARE(rows[0].amount, qint64(90000));
        QCOMPARE(rows[0].note, QStringLiteral("改过"));
        QCOMPARE(rows[0].member, f.mum);
        QCOMPARE(rows[1].category, other);
        QCOMPARE(rows[1].amount, qint64(30000));
        // The new entry carries the day, member and account left over from the edit, which shows
        // that the kept fields are really used for saving and not merely displayed.
        QCOMPARE(rows[1].day, QStringLiteral("2026-03-01"));
        QCOMPARE(rows[1].member, f.mum);
        QCOMPARE(rows[1].account, f.bank);
        QCOMPARE(rows[1].note, QString());
    }

    void emptyMemberOrAccountListIsRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("focused");
        QTest::newRow("members") << QStringLiteral("s_user") << QStringLiteral("sDBLookupComboBox1");
        QTest::newRow("accounts") << QStringLiteral("s_zhanghu") << QStringLiteral("sDBLookupComboBox3");
    }
    void emptyMemberOrAccountListIsRefused() {
        QFETCH(QString, table);
        QFETCH(QString, focused);
        Fixture f;
        // Emptied before the dialog opens, so its list is loaded without rows and nothing can be
        // preselected.
        f.t.db().execScript(QStringLiteral("DELETE FROM %1").arg(table));
        Dialog d(f, EntryKind::Expense);
        d.pick(QStringLiteral("午餐"));
        d.amount()->setText(QStringLiteral("5"));
        click(d.d.get(), "sSpeedButton4");
        QCOMPARE(f.msgs.shown.size(), 1);
        QVERIFY(f.msgs.last().startsWith(QStringLiteral("还没有")));
        // The focus lands on the list that has no choice, which tells the two cases apart.
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 0);
        QVERIFY(d->isVisible());
    }

    void rejectedStatementKeepsDialogAndFields() {
        Fixture f;
        // The trigger makes the database itself reject the INSERT, with a text of the test's
        // choosing. The dialog's own checks have passed by then, so this reaches the handling of
        // errors from the store.
        f.t.db().execScript(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON s_zhichu BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
        Dialog d(f, EntryKind::Expense);
        d.pick(QStringLiteral("午餐"));
        d.amount()->setText(QStringLiteral("7"));
        d.note()->setText(QStringLiteral("留着"));
        click(d.d.get(), "sSpeedButton4");
        QCOMPARE(f.msgs.shown, QStringList{ui::errorText(QStringLiteral("database is locked"))});
        QVERIFY(!d->entrySaved());
        QVERIFY(d->isVisible());
        // Everything entered stays in place, so the user can try again without typing it a second
        // time.
        QCOMPARE(d.category()->text(), QStringLiteral("午餐"));
        QCOMPARE(d.amount()->text(), QStringLiteral("7"));
        QCOMPARE(d.note()->text(), QStringLiteral("留着"));
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 0);
    }

    void closeWritesNothing() {
        Fixture f;
        Dialog d(f, EntryKind::Expense);
        d.pick(QStringLiteral("午餐"));
        click(d.d.get(), "sSpeedButton5");
        QVERIFY(!d->isVisible());
        QCOMPARE(f.t.count(QStringLiteral("s_zhichu")), 0);
        // Closing with a category already chosen asks nothing and reports nothing.
        QVERIFY(f.msgs.shown.isEmpty());
    }
};

// Provides main() and the QApplication; the moc output follows because the test class is defined
// in this source file.
QTEST_MAIN(TestEntryDialog)
#include "test_entrydialog.moc"
