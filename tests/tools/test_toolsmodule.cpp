// The built other.dll, loaded by the program's own loader from the program's folder.
#include "reportfixture.h"
#include "shell/toolsloader.h"
#include "store/appdir.h"
#include "trust/publisherkey.h"

#include "msgrecorder.h"
#include "store/day.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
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

    // 房贷计算器's schedule becomes a recurring expense through the program's own dialog: filled
    // with the payment, monthly, as many times as there are payments; the user picks the rest and
    // saves, and the template is in the book.
    void loanScheduleBecomesARecurringExpense() {
        ReportFixture f;
        store::Clock::setToday(QDate(2026, 12, 18));
        QVERIFY(installModule(QStringLiteral(TOOLS_MODULE), f.t.dir()));
        shell::QueryHost host(f.t.db());
        QWidget window;
        auto* pageHost = new QWidget(&window);
        window.resize(900, 617);
        pageHost->resize(893, 497);
        window.show();
        shell::ToolsLoader loader(shell::ProgramFiles{f.t.dir(), trust::publisherKey()});
        QCOMPARE(loader.open(host, pageHost), QString());
        auto* page = pageHost->findChild<QWidget*>(QStringLiteral("loanPage"));
        QVERIFY(page);
        for (const auto& [name, text] : {std::pair{"loanAmount", "1000000"}, {"loanRate", "4.9"}, {"loanTerm", "30"}})
            QTest::keyClicks(page->findChild<QLineEdit*>(QLatin1String(name)), QLatin1String(text));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("loanCalculate")), Qt::LeftButton);

        MsgRecorder msgs;
        QString firstShown, amountShown;
        QTimer inDialog;
        inDialog.setInterval(5);
        connect(&inDialog, &QTimer::timeout, this, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || !d->isVisible() || !d->inherits("recurring::Tf_zhouqi_dialog"))
                return;
            inDialog.stop();
            amountShown = d->findChild<QLineEdit*>(QStringLiteral("amountEdit"))->text();
            firstShown = d->findChild<QWidget*>(QStringLiteral("firstDate"))->property("date").toDate().toString(Qt::ISODate);
            auto* category = d->findChild<QComboBox*>(QStringLiteral("categoryBox"));
            category->setCurrentIndex(category->findText(QStringLiteral("餐饮 - 午餐")));
            for (const char* box : {"memberBox", "accountBox"})
                d->findChild<QComboBox*>(QLatin1String(box))->setCurrentIndex(0);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("sSpeedButton4")), Qt::LeftButton);
            if (d->isVisible()) // refused: the test fails on the messages, not by waiting for ever
                d->close();
        });
        inDialog.start();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("loanRecurring")), Qt::LeftButton);
        QCOMPARE(amountShown, QStringLiteral("5307.27"));
        QCOMPARE(firstShown, QStringLiteral("2027-01-18"));
        QCOMPARE(msgs.shown, QStringList{QStringLiteral("保存成功！")});
        auto row = f.t.db().prepare(QStringLiteral(
            "SELECT z_kind, f_fenleiid, z_jine, z_unit, z_every, z_first, z_times, z_other FROM x_zhouqi"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1); // an expense
        QCOMPARE(row.value(1).toLongLong(), f.lunch);
        QCOMPARE(row.value(2).toLongLong(), 53072700);
        QCOMPARE(row.value(3).toInt(), 2); // months
        QCOMPARE(row.value(4).toInt(), 1);
        QCOMPARE(row.value(5).toString(), QStringLiteral("2027-01-18"));
        QCOMPARE(row.value(6).toInt(), 360);
        QVERIFY(row.value(7).toString().startsWith(QStringLiteral("贷款月供，共 360 期")));
        QVERIFY(!row.next());
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("toolNote"))->text().contains(QStringLiteral("已生成周期记账")));
        store::Clock::setToday(QDate());
    }
};

QTEST_MAIN(TestToolsModule)
#include "test_toolsmodule.moc"
