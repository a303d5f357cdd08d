// The built other.dll, loaded the way the program loads it.
#include "reportfixture.h"
#include "shell/toolsloader.h"

#include <QLibrary>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

class TestToolsModule : public QObject {
    Q_OBJECT
private slots:
    void initDllFillsThePageHost() {
        QLibrary lib(QStringLiteral(TOOLS_MODULE));
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        const auto init = reinterpret_cast<lili::InitDllFunction>(lib.resolve(lili::InitDllName));
        QVERIFY(init);

        ReportFixture f;
        shell::QueryHost host(f.t.db());
        QWidget window;
        auto* pageHost = new QWidget(&window);
        pageHost->setGeometry(4, 116, 893, 497);
        auto* current = new QWidget(pageHost); // the page the program leaves in place
        window.resize(900, 617);
        window.show();

        init(qApp, window.screen(), window.style(), &host, pageHost);
        init(qApp, window.screen(), window.style(), &host, pageHost); // a second click starts afresh
        const auto pages = pageHost->findChildren<QWidget*>(QStringLiteral("toolsPage"), Qt::FindDirectChildrenOnly);
        QCOMPARE(pages.size(), 1);
        QWidget* page = pages.first();
        QVERIFY(page->isVisible());
        QCOMPARE(page->geometry(), pageHost->rect());
        QCOMPARE(pageHost->children().last(), page); // above the page left in place
        QVERIFY(current->isVisibleTo(pageHost));
        pageHost->resize(800, 400);
        QCOMPARE(page->size(), QSize(800, 400));

        // the report reads the book through the host when it is chosen
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("toolReport")), Qt::LeftButton);
        auto* overview = page->findChild<QTableWidget*>(QStringLiteral("reportOverview"));
        QVERIFY(overview && overview->rowCount() == 3);
    }
};

QTEST_MAIN(TestToolsModule)
#include "test_toolsmodule.moc"
