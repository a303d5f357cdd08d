// The progress window of long steps: nothing before it takes input while the step runs, so the
// page the step runs for cannot be deleted under it; cancelling and work on a worker thread.

#include "ui/progresswindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <stdexcept>
#include <thread>

namespace {

// A main window whose button (and Alt+1) replaces its page, as the navigation does.
struct Window {
    QMainWindow main;
    QPushButton* nav = new QPushButton(QStringLiteral("导航"));
    QPointer<QWidget> page = new QWidget;
    int replaced = 0;
    Window() {
        auto* host = new QWidget;
        auto* l = new QVBoxLayout(host);
        l->addWidget(nav);
        l->addWidget(page);
        main.setCentralWidget(host);
        auto replace = [this, l] {
            ++replaced;
            delete page;
            page = new QWidget;
            l->addWidget(page);
        };
        QObject::connect(nav, &QPushButton::clicked, &main, replace);
        QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Alt+1")), &main), &QShortcut::activated, &main,
                         replace);
        main.resize(400, 300);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }
};

// What a user can do to the windows under a running step.
void pokeEverything(Window& w) {
    QTest::mouseClick(w.nav, Qt::LeftButton);
    QTest::keyClick(&w.main, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(w.nav, Qt::Key_Space);
    w.main.windowHandle()->close(); // as the title bar's close button does
}

} // namespace

class TestProgressWindow : public QObject {
    Q_OBJECT
private slots:
    void windowsUnderItTakeNoInput() {
        Window w;
        QWidget* page = w.page;
        {
            ui::ProgressWindow progress(page, QStringLiteral("正在导出…"));
            QVERIFY(ui::ProgressWindow::active());
            for (int i = 0; i < 3; ++i) {
                pokeEverything(w);
                QVERIFY(progress.report(i, 3));
            }
            QCOMPARE(w.replaced, 0);
            QCOMPARE(w.page.data(), page);
            QVERIFY(w.main.isVisible());
            QVERIFY(!page->findChild<QProgressDialog*>()); // owned by no widget of the page
        }
        QVERIFY(!ui::ProgressWindow::active());
        // once the step has ended, the same clicks work again
        QTest::mouseClick(w.nav, Qt::LeftButton);
        QCOMPARE(w.replaced, 1);
        QTest::keyClick(&w.main, Qt::Key_1, Qt::AltModifier);
        QCOMPARE(w.replaced, 2);
    }

    void itsOwnCancelStopsTheStep() {
        Window w;
        ui::ProgressWindow progress(w.page, QStringLiteral("正在读取账单…"));
        QVERIFY(progress.report(1, 10));
        QTRY_VERIFY_WITH_TIMEOUT(progress.report(2, 10) && findDialog() && findDialog()->isVisible(), 3000);
        QProgressDialog* d = findDialog();
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        QVERIFY(!d->parent());
        QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!progress.report(3, 10));
        QVERIFY(progress.wasCancelled());
    }

    void workAsideRunsOnAnotherThreadAndPassesItsError() {
        Window w;
        ui::ProgressWindow progress(w.page, QStringLiteral("正在备份…"));
        std::thread::id ran;
        int steps = 0;
        progress.runAside([&](const ui::Progress& p) {
            ran = std::this_thread::get_id();
            for (; steps < 5 && p(steps, 5); ++steps)
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
        });
        QVERIFY(ran != std::this_thread::get_id());
        QCOMPARE(steps, 5);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 progress.runAside([](const ui::Progress&) { throw std::runtime_error("磁盘已满"); }));
    }

private:
    static QProgressDialog* findDialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->objectName() == QStringLiteral("progressWindow"))
                return d;
        return nullptr;
    }
};

QTEST_MAIN(TestProgressWindow)
#include "test_progresswindow.moc"
