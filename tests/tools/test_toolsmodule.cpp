// The built other.dll, loaded by the program's own loader from the program's folder.
#include "reportfixture.h"
#include "shell/toolsloader.h"
#include "store/appdir.h"
#include "trust/publisherkey.h"

#include <QTableWidget>
#include <QTest>
#include <QToolButton>

class TestToolsModule : public QObject {
    Q_OBJECT
private slots:
    void initDllFillsThePageHost() {
        ReportFixture f;
        QVERIFY(installModule(QStringLiteral(TOOLS_MODULE), f.t.dir()));
        store::AppDir::setPath(f.t.dir());
        shell::QueryHost host(f.t.db());
        QWidget window;
        auto* pageHost = new QWidget(&window);
        pageHost->setGeometry(4, 116, 893, 497);
        auto* current = new QWidget(pageHost); // the page the program leaves in place
        window.resize(900, 617);
        window.show();

        // the build's own key signed the built module, as the program's loader requires
        shell::ToolsLoader loader(shell::ProgramFiles{f.t.dir(), trust::publisherKey()});
        QCOMPARE(loader.open(host, pageHost), QString());
        QCOMPARE(loader.open(host, pageHost), QString()); // a second click starts afresh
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
        store::AppDir::setPath(QString());
    }
};

QTEST_MAIN(TestToolsModule)
#include "test_toolsmodule.moc"
