#include "realwindow.h"
#include "a11ywalk.h"
#include "msgrecorder.h"
#include "testdb.h"

#include "admin/backup.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/pages.h"
#include "shell/passwordstore.h"
#include "shell/updatestart.h"
#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/messages.h"
#include "ui/pageregistry.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
using Fixture = RealWindow;

// The list pages with a record dialog, each reached by its navigation picture and, where it has
// one, a sub-navigation button.
QList<QStringList> listPageWalks() {
    QList<QStringList> walks;
    for (const char* b : {"sSpeedButton1", "sSpeedButton3", "sSpeedButton8", "sSpeedButton7", "sSpeedButton9"})
        walks << QStringList{QStringLiteral("Image7"), QStringLiteral("sPanel5.") + QLatin1String(b)};
    walks << QStringList{QStringLiteral("Image6")};
    for (const char* b : {"sSpeedButton6", "sSpeedButton2"})
        walks << QStringList{QStringLiteral("Image5"), QStringLiteral("sPanel2.") + QLatin1String(b)};
    return walks;
}

// Runs `inDialog` on the next modal window, from inside its message loop, polling until it opens
// (the page may run other loops first). The poll ends with `owner`.
void onNextModal(QObject* owner, const std::function<void(QWidget*)>& inDialog, bool* seen) {
    auto* poll = new QTimer(owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, owner, [=] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || !d->isVisible())
            return;
        poll->stop();
        *seen = true;
        inDialog(d);
    });
    poll->start();
}

// Opens a modal window with `open` (of the class `expected`, when given) and walks it: the controls
// it shows unnamed, then Esc closes an open pop-up (a picker may open as its field takes the focus)
// and the window. Returns what is wrong, empty when nothing is.
QStringList walkNextDialog(Fixture& f, const std::function<void()>& open, const char* expected = nullptr) {
    bool seen = false;
    QStringList problems;
    QPointer<QWidget> dialog;
    QObject poll;
    onNextModal(
        &poll,
        [&](QWidget* d) {
            dialog = d;
            problems = a11y::unnamedControls(d);
            if (expected && !d->inherits(expected))
                problems << QStringLiteral("%1 opened").arg(QLatin1String(d->metaObject()->className()));
            for (int i = 0; i < 3 && d->isVisible(); ++i) {
                QWidget* popup = QApplication::activePopupWidget();
                QTest::keyClick(popup ? popup : d, Qt::Key_Escape);
            }
        },
        &seen);
    // a closed dialog hands the activation back through the window manager, absent here
    f.window->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window.get()))
        return {QStringLiteral("the main window is not active")};
    open();
    if (!seen)
        return {QStringLiteral("no dialog opened; page %1, focus %2, messages %3")
                    .arg(f.current(),
                         QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                         f.rec.shown.join(QLatin1Char('|')))};
    if (dialog && dialog->isVisible())
        problems << QStringLiteral("Esc left it open");
    return problems;
}
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    // Tab reaches the six navigation pictures; Enter on each opens its page, as Alt+1…6 do.
    void tabAndEnterWorkTheNavigation() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QSet<QString> reached;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.window.get(), Qt::Key_Tab);
            if (QWidget* w = QApplication::focusWidget())
                reached << w->objectName();
        }
        const QStringList nav{QStringLiteral("Image8"), QStringLiteral("Image7"), QStringLiteral("Image6"),
                              QStringLiteral("Image5"), QStringLiteral("Image3"), QStringLiteral("Image4")};
        for (const QString& n : nav)
            QVERIFY2(reached.contains(n), qPrintable(n));

        const struct {
            const char* button;
            const char* page;
            Qt::Key altKey;
        } cases[] = {{"Image6", ui::pages::Accounts, Qt::Key_3},
                     {"Image7", ui::pages::Income, Qt::Key_2},
                     {"Image5", ui::pages::Budgets, Qt::Key_4},
                     {"Image4", ui::pages::System, Qt::Key_6},
                     {"Image8", ui::pages::Home, Qt::Key_1}};
        for (const auto& c : cases) {
            auto* b = f.find(QString::fromLatin1(c.button));
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Return);
            QCOMPARE(f.current(), QLatin1String(c.page));
            QVERIFY(b->toolTip().contains(QStringLiteral("Alt+%1").arg(int(c.altKey - Qt::Key_0))));
        }
        for (const auto& c : cases) {
            QTest::keyClick(f.window.get(), c.altKey, Qt::AltModifier);
            QCOMPARE(f.current(), QLatin1String(c.page));
        }
        // Space works as Enter does
        auto* accounts = f.find(QStringLiteral("Image6"));
        accounts->setFocus(Qt::TabFocusReason);
        QTest::keyClick(accounts, Qt::Key_Space);
        QCOMPARE(f.current(), QLatin1String(ui::pages::Accounts));
    }

    // On every page, each control has a Chinese name, and whatever acts as a button says so.
    void everyControlIsNamed() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QList<QStringList> walks = listPageWalks();
        walks << QStringList{QStringLiteral("Image8")}
              << QStringList{QStringLiteral("Image5"), QStringLiteral("sPanel2.sSpeedButton4")}
              << QStringList{QStringLiteral("Image4")};
        for (const QStringList& walk : walks) {
            for (const QString& name : walk) {
                auto* w = f.find(name);
                QVERIFY2(w, qPrintable(name));
                QMetaObject::invokeMethod(w, "click");
            }
            const QStringList problems = a11y::unnamedControls(f.window.get());
            QVERIFY2(problems.isEmpty(), qPrintable(walk.join(QLatin1Char('/')) + QStringLiteral(": ") +
                                                    problems.join(QStringLiteral("; "))));
        }
    }

    // Ctrl+N opens each list page's record dialog, every control of which is named; Esc closes it
    // as "关闭" does, writing nothing.
    void listPagesOpenTheirDialogsByKey() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        const QList<QStringList> walks = listPageWalks();
        for (const QStringList& walk : walks) {
            for (const QString& name : walk)
                QMetaObject::invokeMethod(f.find(name), "click");
            const QString where = walk.join(QLatin1Char('/'));
            const QStringList problems = walkNextDialog(f, [&] {
                f.ctx.currentPage->setFocus();
                QTest::keyClick(f.ctx.currentPage, Qt::Key_N, Qt::ControlModifier);
            });
            QVERIFY2(problems.isEmpty(),
                     qPrintable(where + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
            QVERIFY2(!QApplication::activeModalWidget(), qPrintable(where));
            QVERIFY2(f.rec.shown.isEmpty(), qPrintable(where + f.rec.shown.join(QLatin1Char(' '))));
        }
        QCOMPARE(f.t.count(QStringLiteral("s_shouru")) + f.t.count(QStringLiteral("s_zhichu")), 0);
    }

    // The dialogs of the other pages, opened as a user opens them, and the login window, the
    // backup prompt and the message boxes: every control is named and Esc closes each.
    void otherDialogsAreNamed() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.t.db().execScript(QStringLiteral(
            "INSERT INTO s_jie_r (j_date, z_id, j_chuMoney, j_ruMoney, j_yuMoney, j_shoudate, j_jiege, j_jiekuanren, "
            "j_other) VALUES ('2026-12-10', 1, 10000000, 0, 10000000, '2027-06-10', '张三', 1, '')"));
        // an expense of this month, for a row of the budget page
        f.t.addEntry(false, f.t.db().scalarInt(QStringLiteral("SELECT min(id) FROM s_fl_z WHERE f_id <> 0")),
                     store::Money::fromYuan(12), QDate(2026, 12, 16));
        // a shown widget of the current page by name, "sPanel1.sSpeedButton1" inside another
        auto onPage = [&f](const QString& name) -> QWidget* {
            QWidget* w = f.ctx.currentPage;
            for (const QString& part : name.split(QLatin1Char('.'))) {
                QWidget* next = nullptr;
                for (QWidget* c : w->findChildren<QWidget*>(part))
                    if (c->isVisible() && !next)
                        next = c;
                if (!next)
                    return nullptr;
                w = next;
            }
            return w;
        };
        auto click = [&](const char* name) {
            return [&, name] {
                QWidget* w = onPage(QString::fromLatin1(name));
                QVERIFY2(w, name);
                QMetaObject::invokeMethod(w, "click");
            };
        };
        // a key on the first row of the page's grid
        auto onFirstRow = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            return [&, key, modifiers] {
                auto* grid = f.ctx.currentPage->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
                QVERIFY(grid && grid->rowCount() > 0);
                grid->view()->setFocus();
                grid->view()->setCurrentIndex(grid->view()->model()->index(0, 0));
                QTest::keyClick(grid->view(), key, modifiers);
            };
        };
        const struct {
            const char* where;
            QStringList path;
            std::function<void()> open;
            const char* dialog;
        } walks[] = {
            {"家庭成员 增加",
             {"Image4", "sPanel3.sSpeedButton6"},
             click("Tf_jtcy.sSpeedButton4"),
             "admin::Tf_user_dialog"},
            {"家庭成员 修改",
             {"Image4", "sPanel3.sSpeedButton6"},
             click("Tf_jtcy.sSpeedButton5"),
             "admin::Tf_user_dialog"},
            {"收入分类 增加",
             {"Image4", "sPanel3.sSpeedButton2"},
             click("TF_srfl.sSpeedButton1"),
             "categories::CategoryAddDialog"},
            {"支出分类 增加",
             {"Image4", "sPanel3.sSpeedButton1"},
             click("TF_srfl.sSpeedButton1"),
             "categories::CategoryAddDialog"},
            {"支出分类 修改", {"Image4", "sPanel3.sSpeedButton1"}, click("btnRename"), "categories::Tf_fledit_dialog"},
            {"支出分类 移动", {"Image4", "sPanel3.sSpeedButton1"}, click("btnMove"), "categories::Tf_flmove_dialog"},
            {"预算管理 修改", {"Image5", "sPanel2.sSpeedButton4"}, onFirstRow(Qt::Key_Return), "planning::Tf_ysgl_dialog"},
            {"借入 还款", {"Image7", "sPanel5.sSpeedButton8"}, click("sPanel1.sSpeedButton1"), "loans::Tf_jieru_h"},
            {"收入 查找",
             {"Image7", "sPanel5.sSpeedButton1"},
             [&] {
                 auto* grid = f.ctx.currentPage->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
                 grid->view()->setFocus();
                 QTest::keyClick(grid->view(), Qt::Key_F, Qt::ControlModifier);
             },
             "ui::FindDialog"},
            {"退出时备份",
             {"Image8"},
             [&] {
                 f.t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), false);
                 admin::CloseTimeBackup(f.ctx, f.window.get());
                 f.t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), true);
             },
             "admin::TF_backup"},
        };
        for (const auto& walk : walks) {
            for (const QString& name : walk.path) {
                QWidget* w = f.find(name);
                QVERIFY2(w, qPrintable(name));
                QMetaObject::invokeMethod(w, "click");
            }
            const QStringList problems = walkNextDialog(f, walk.open, walk.dialog);
            QVERIFY2(problems.isEmpty(), qPrintable(QString::fromUtf8(walk.where) + QStringLiteral(": ") +
                                                    problems.join(QStringLiteral("; "))));
        }

        // the message boxes, shown for real
        ui::msg::setRecorder(nullptr);
        const std::function<void()> boxes[] = {
            [&] { ui::msg::info(f.window.get(), QStringLiteral("保存成功！")); },
            [&] { ui::msg::error(f.window.get(), QStringLiteral("disk I/O error")); },
            [&] { ui::msg::confirmDelete(f.window.get()); },
            [&] { ui::msg::yesNo(f.window.get(), QStringLiteral("是否备份？"), QStringLiteral("备份")); },
        };
        for (const auto& box : boxes) {
            const QStringList problems = walkNextDialog(f, box, "QMessageBox");
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        }
        ui::msg::setRecorder(&f.rec);
        QCOMPARE(f.t.count(QStringLiteral("s_user")), 1);
        QCOMPARE(f.t.count(QStringLiteral("s_jie_r_h")), 0);
    }

    // The login window, before the main window exists.
    void loginWindowIsNamed() {
        TestDb t{TestDb::Content::Starting};
        shell::MemoryPasswordStore passwords;
        shell::TF_login login(t.db(), passwords);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        const QStringList problems = a11y::unnamedControls(&login);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // On a list, F5 runs the search again, Delete asks before deleting, and Enter opens the row;
    // the footer's totals are readable.
    void listKeys() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QMetaObject::invokeMethod(f.find(QStringLiteral("Image7")), "click");
        QMetaObject::invokeMethod(f.find(QStringLiteral("sPanel5.sSpeedButton1")), "click");
        auto* grid = f.ctx.currentPage->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 0);
        f.t.addEntry(true, 1, store::Money::parse(QStringLiteral("12.5")).value(), QDate(2026, 12, 16));
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_F5);
        QCOMPARE(grid->rowCount(), 1);

        QWidget* footer = grid->findChild<QWidget*>(QStringLiteral("gridFooter"));
        QAccessibleInterface* fi = QAccessible::queryAccessibleInterface(footer);
        QCOMPARE(fi->role(), QAccessible::StaticText);
        QVERIFY2(fi->text(QAccessible::Name).contains(grid->footerText(3)) && !grid->footerText(3).isEmpty(),
                 qPrintable(fi->text(QAccessible::Name)));

        f.rec.answers = {false};
        QTest::keyClick(grid->view(), Qt::Key_Delete);
        QCOMPARE(f.rec.shown, QStringList{QStringLiteral("是否确定删除？删除后数据将无法恢复！")});
        QCOMPARE(f.t.count(QStringLiteral("s_shouru")), 1);

        bool seen = false;
        QObject poll;
        onNextModal(
            &poll, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, &seen);
        QTest::keyClick(grid->view(), Qt::Key_Return);
        QVERIFY(seen);
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
