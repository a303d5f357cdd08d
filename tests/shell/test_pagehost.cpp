/*
 * Checks how PageHost swaps pages inside a host frame, using fake pages that write "new" and
 * "free" entries to a shared log. Each test builds its own Fixture, calls changePage, and then
 * reads the log for the order of creation and destruction and the context for the page pointers
 * left behind.
 */
#include "fakepages.h"
#include "testdb.h"

#include "shell/pagehost.h"

#include <QFrame>
#include <QTest>

using shell::PageHost;

class TestPageHost : public QObject {
    Q_OBJECT
    struct Fixture {
        // Member order matters: pages is built from the members above it and is destroyed first.
        // log comes before window, so it still exists if a page dying with the window writes its
        // "free" entry.
        TestDb t;
        ui::AppContext ctx{t.db(), t.settings()};
        ui::PageRegistry registry;
        QStringList log;
        QWidget window;
        QFrame* host = new QFrame(&window);
        QWidget* book = new QWidget(&window);
        QWidget* plan = new QWidget(&window);
        PageHost pages{ctx, registry, &window, host, book, plan};
        Fixture() {
            // The host's size returns in the geometry test as (0, 0, 893, 497): a page is placed
            // in host coordinates, so the 4, 116 offset drops out.
            host->setGeometry(4, 116, 893, 497);
            registerFakePages(registry, log, {QStringLiteral("A"), QStringLiteral("B")});
            window.resize(900, 617);
            // Without a shown window, isVisible would be false for every child. It also shows book
            // and plan, so a hidden plan later is PageHost's doing.
            window.show();
        }
    };

private slots:
    void sameClassTwiceFreesTheOldPageBeforeCreatingTheNew() {
        Fixture f;
        f.pages.changePage(QStringLiteral("A"), false, false);
        // QPointer turns null once the widget is destroyed, so the later check proves the old page
        // is gone when changePage returns.
        QPointer<QWidget> first = f.ctx.currentPage;
        f.pages.changePage(QStringLiteral("A"), false, false);
        QCOMPARE(f.log, QStringList({"new A", "free A", "new A"}));
        QVERIFY(first.isNull());
        QVERIFY(f.ctx.currentPage);
        QVERIFY(!f.ctx.previousPage);
    }

    void differentClassPlacesTheNewPageBeforeFreeingTheOld() {
        Fixture f;
        f.pages.changePage(QStringLiteral("A"), false, false);
        // The two flags differ so that book and plan can be told apart: true shows book, false
        // hides plan.
        f.pages.changePage(QStringLiteral("B"), true, false);
        QCOMPARE(f.log, QStringList({"new A", "new B", "free A"}));
        QWidget* page = f.ctx.currentPage;
        QCOMPARE(page->parentWidget(), f.host);
        QCOMPARE(page->geometry(), QRect(0, 0, 893, 497));
        QVERIFY(page->isVisible());
        QVERIFY(f.book->isVisible());
        QVERIFY(!f.plan->isVisible());
        QCOMPARE(PageHost::pageClass(page), QStringLiteral("B"));
        // only the current page lives in the host
        QCOMPARE(f.host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    }

    void subPagesAreFreedOnEveryPageChange() {
        Fixture f;
        f.pages.changePage(QStringLiteral("A"), false, true);
        // The sub pages are children of the current page, and the test enters them in the context
        // itself.
        QPointer<QWidget> sub1 = new QWidget(f.ctx.currentPage);
        QPointer<QWidget> sub2 = new QWidget(f.ctx.currentPage);
        f.ctx.currentSubPage = sub1;
        f.ctx.previousSubPage = sub2;
        f.pages.changePage(QStringLiteral("B"), false, false);
        QVERIFY(sub1.isNull());
        QVERIFY(sub2.isNull());
        QVERIFY(!f.ctx.currentSubPage && !f.ctx.previousSubPage);
    }

    void unregisteredPageLeavesTheHostEmpty() {
        Fixture f;
        f.pages.changePage(QStringLiteral("A"), false, false);
        f.pages.changePage(QStringLiteral("NotYetBuilt"), false, false);
        // An unknown name still frees the old page; no "new" entry follows.
        QCOMPARE(f.log, QStringList({"new A", "free A"}));
        QVERIFY(!f.ctx.currentPage);
        QVERIFY(f.host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
        // The failed change must not leave the host unusable.
        f.pages.changePage(QStringLiteral("B"), false, false);
        QVERIFY(f.ctx.currentPage);
    }
};

QTEST_MAIN(TestPageHost)
#include "test_pagehost.moc"
