/*
 * Checks how the system page exchanges the sub-page in its panel when a tool button is pressed,
 * and that the context's pointers to the current and previous sub-page follow. The fixture
 * provides a small book and a page registry, which the context must hold before category pages are
 * asked for. Handlers on the destroyed signal record what exists at the moment an old page goes,
 * so the order of creation and deletion is tested and not only the end state.
 */
#include "admin/memberspage.h"
#include "admin/settingspage.h"
#include "admin/systempage.h"
#include "categories/categorypage.h"
#include "categories/register.h"

#include "testdb.h"

#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/pageregistry.h"

#include <QTest>
#include <QToolButton>

using admin::TF_system;

namespace {

// The context is built from the book, so t has to stay declared before ctx. Tests declare their
// pages after the fixture, which destroys the pages first, while context, registry and book still
// exist.
struct Fixture {
    TestDb t;
    ui::AppContext ctx;
    ui::PageRegistry registry; // the category pages come from their own subsystem
    // The row counts expected in the tests come from here: one member, two expense categories.
    Fixture() : ctx(t.db(), t.settings()) {
        categories::registerPages(registry);
        ctx.registry = &registry;
        t.addMember(QStringLiteral("妈妈"));
        t.addCategory(true, QStringLiteral("工资"));
        t.addCategory(false, QStringLiteral("餐饮"));
        t.addCategory(false, QStringLiteral("交通"));
    }
};

// On a missing button QVERIFY2 records the failure but returns from this helper only; the calling
// test runs on.
void click(QWidget* page, const char* button) {
    auto* b = page->findChild<QToolButton*>(QLatin1String(button));
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Every sub-page alive under the system page.
int subPagesAlive(QWidget* page) {
    // findChildren() searches all levels and includes hidden widgets, so an old page that was
    // merely hidden would still be counted.
    return page->findChildren<admin::Tf_jtcy*>().size() + page->findChildren<categories::TF_srfl*>().size() +
           page->findChildren<admin::Tf_sysset*>().size();
}

} // namespace

class TestSystemPage : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheMembersPage() {
        Fixture f;
        TF_system page(f.ctx, nullptr);
        page.resize(890, 560);
        page.show();
        QVERIFY(page.findChild<QToolButton*>(QStringLiteral("sSpeedButton6"))->isChecked());
        auto* members = qobject_cast<admin::Tf_jtcy*>(f.ctx.currentSubPage.data());
        QVERIFY(members);
        QVERIFY(!f.ctx.previousSubPage);
        QWidget* panel = page.findChild<QWidget*>(QStringLiteral("sPanel1"));
        QCOMPARE(members->parentWidget(), panel);
        QCOMPARE(members->geometry(), QRect(0, 0, panel->width(), panel->height()));
        // Starting at x 80 and 805 wide, the panel ends at 885 and leaves a margin of 5; the
        // button panel ends at 75, 5 before it.
        QCOMPARE(panel->geometry(), QRect(80, 5, 890 - 85, 560 - 10));
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("sPanel3"))->geometry(), QRect(5, 5, 70, 550));
        QCOMPARE(members->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"))->rowCount(), 1);
        QCOMPARE(subPagesAlive(&page), 1);
    }

    void subPageLifecycle() {
        Fixture f;
        TF_system page(f.ctx, nullptr);
        page.resize(890, 560);
        page.show();

        // another class: the new page is in place before the old one goes
        QPointer<QWidget> members = f.ctx.currentSubPage;
        // -1 is no possible count, so the check also fails if the signal never arrives.
        int categoryPagesWhenMembersWent = -1;
        connect(members, &QObject::destroyed, this,
                [&] { categoryPagesWhenMembersWent = page.findChildren<categories::TF_srfl*>().size(); });
        click(&page, "sSpeedButton2");
        // The QPointer is null right after the click, so the old page is really deleted and not
        // just replaced on screen.
        QVERIFY(!members);
        QCOMPARE(categoryPagesWhenMembersWent, 1);
        auto* income = qobject_cast<categories::TF_srfl*>(f.ctx.currentSubPage.data());
        QVERIFY(income);
        QCOMPARE(income->kind(), store::EntryKind::Income);

        // the same class: the old page goes before the new one is created
        QPointer<QWidget> old = income;
        int categoryPagesWhenIncomeWent = -1;
        // destroyed is emitted from ~QObject, when the dying page no longer passes as a TF_srfl.
        // It does not count itself, so 0 means that its successor had not been made yet.
        connect(income, &QObject::destroyed, this,
                [&] { categoryPagesWhenIncomeWent = page.findChildren<categories::TF_srfl*>().size(); });
        click(&page, "sSpeedButton1");
        QVERIFY(!old);
        QCOMPARE(categoryPagesWhenIncomeWent, 0);
        auto* expense = qobject_cast<categories::TF_srfl*>(f.ctx.currentSubPage.data());
        QVERIFY(expense);
        QCOMPARE(expense->kind(), store::EntryKind::Expense);
        QCOMPARE(expense->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"))->rowCount(), 2);

        // the pressed button again: a fresh page
        old = expense;
        click(&page, "sSpeedButton1");
        QVERIFY(!old);
        QVERIFY(qobject_cast<categories::TF_srfl*>(f.ctx.currentSubPage.data()));
        QVERIFY(page.findChild<QToolButton*>(QStringLiteral("sSpeedButton1"))->isChecked());

        click(&page, "sSpeedButton3");
        QVERIFY(qobject_cast<admin::Tf_sysset*>(f.ctx.currentSubPage.data()));
        // previousSubPage matters only during an exchange and is null again afterwards.
        QVERIFY(!f.ctx.previousSubPage);
        QCOMPARE(subPagesAlive(&page), 1);
    }

    void leavingAndComingBackLeavesOneSubPage() {
        Fixture f;
        // On the heap, so that it can be deleted in the middle of the test.
        auto* first = new TF_system(f.ctx, nullptr);
        first->show();
        click(first, "sSpeedButton3");
        delete first; // the main window frees the page on a page change
        QVERIFY(!f.ctx.currentSubPage);
        TF_system second(f.ctx, nullptr);
        second.show();
        QCOMPARE(subPagesAlive(&second), 1);
        // The first page was left on the settings, yet the new one starts with the members: the
        // last choice is not carried over.
        QVERIFY(qobject_cast<admin::Tf_jtcy*>(f.ctx.currentSubPage.data()));
        QVERIFY(second.findChild<QToolButton*>(QStringLiteral("sSpeedButton6"))->isChecked());
    }
};

QTEST_MAIN(TestSystemPage)
#include "test_systempage.moc"
