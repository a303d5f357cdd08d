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

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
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

// Keys to whatever has the focus, as a person at the keyboard types them.
QWidget* focused() { return QApplication::focusWidget(); }
QString focusName() {
    QWidget* w = focused();
    return w ? QStringLiteral("%1.%2").arg(w->parentWidget() ? w->parentWidget()->objectName() : QString(),
                                         w->objectName())
             : QStringLiteral("(none)");
}
void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(static_cast<QWidget*>(nullptr), k, m); }
void type(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(static_cast<QWidget*>(nullptr), c.toLatin1());
        else {
            QTest::sendKeyEvent(QTest::Press, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}
// Tab until the focus is on `name` ("parent.child" or "child"); false when Tab never gets there.
bool tabTo(const QString& name) {
    for (int i = 0; i < 80; ++i) {
        const QString now = focusName();
        if (name.contains(QLatin1Char('.')) ? now == name : now.section(QLatin1Char('.'), 1) == name)
            return true;
        key(Qt::Key_Tab);
    }
    return false;
}

// Presses `open` (keys), then runs `fill` (more keys) inside the dialog that opens; true when one
// opened and is closed afterwards.
bool inNextDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& fill) {
    bool seen = false;
    bool leftOpen = false;
    QPointer<QWidget> dialog;
    QObject poll;
    onNextModal(
        &poll,
        [&](QWidget* d) {
            dialog = d;
            if (QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }))
                fill(d);
            if (d->isVisible()) { // the keys did not close it: the test fails, but goes on
                leftOpen = true;
                d->close();
            }
        },
        &seen);
    open();
    // the window that opened it is active again, for the next keys
    const bool back = QTest::qWaitFor([] {
        QWidget* active = QApplication::activeWindow();
        return active && active->isVisible();
    });
    return seen && back && !leftOpen;
}

// Opens a dialog with `open` once to learn its fields in Tab order from the first, then once per
// field: Tab to it, Esc (twice: a field's open pop-up first) must close the dialog. Returns the
// fields, a failure as "!" and what went wrong; `firstIsField` tells whether it opened on a field.
QStringList escapeFromEachField(const std::function<void()>& open, bool* firstIsField) {
    QStringList fields;
    if (!inNextDialog(open, [&](QWidget* d) {
            *firstIsField = focused() && !qobject_cast<QAbstractButton*>(focused());
            for (int i = 0; i < 20 && !fields.contains(focusName()); ++i) {
                if (!qobject_cast<QAbstractButton*>(focused()))
                    fields << focusName();
                key(Qt::Key_Tab);
            }
            d->close();
        }))
        return {QStringLiteral("!no dialog opened")};
    QStringList result = fields;
    for (const QString& field : fields) {
        bool reached = false, closed = false;
        const bool opened = inNextDialog(open, [&](QWidget* d) {
            reached = tabTo(field.section(QLatin1Char('.'), 1));
            for (int press = 0; press < 2 && d->isVisible(); ++press)
                key(Qt::Key_Escape);
            closed = !d->isVisible();
            d->close();
        });
        if (!opened || !reached || !closed)
            result << QStringLiteral("!Esc on %1 (%2)").arg(field, !opened ? QStringLiteral("no dialog")
                                                             : !reached ? QStringLiteral("not reached by Tab")
                                                                        : QStringLiteral("left open"));
    }
    return result;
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
            problems = a11y::unnamedControls(d) + a11y::tabStopsOutsideTree(d);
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
// The dialogs of the other pages, each with the navigation that reaches its page, what opens it
// there and its class. Adds the rows some of them need (a loan, an expense of this month).
struct OtherDialog {
    const char* where;
    QStringList path;
    std::function<void()> open;
    const char* dialog;
};
QList<OtherDialog> otherDialogs(Fixture& f) {
        f.t.db().execScript(QStringLiteral(
        "INSERT INTO s_jie_r (j_date, z_id, j_chuMoney, j_ruMoney, j_yuMoney, j_shoudate, j_jiege, j_jiekuanren, "
        "j_other) VALUES ('2026-12-10', 1, 10000000, 0, 10000000, '2027-06-10', '张三', 1, '')"));
    // an expense of this month, for a row of the budget page
    f.t.addEntry(false, f.t.db().scalarInt(QStringLiteral("SELECT min(id) FROM s_fl_z WHERE f_id <> 0")),
                 store::Money::fromYuan(12), QDate(2026, 12, 16));
    // a shown widget of the current page by name, "sPanel1.sSpeedButton1" inside another
    auto onPage = [fp = &f](const QString& name) -> QWidget* {
        QWidget* w = fp->ctx.currentPage;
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
    auto click = [onPage](const char* name) {
        return [onPage, name] {
            QWidget* w = onPage(QString::fromLatin1(name));
            QVERIFY2(w, name);
            QMetaObject::invokeMethod(w, "click");
        };
    };
    // a key on the first row of the page's grid
    auto onFirstRow = [fp = &f](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [fp, key, modifiers] {
            auto* grid = fp->ctx.currentPage->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
            QVERIFY(grid && grid->rowCount() > 0);
            grid->view()->setFocus();
            grid->view()->setCurrentIndex(grid->view()->model()->index(0, 0));
            QTest::keyClick(grid->view(), key, modifiers);
        };
    };
    return {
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
         [fp = &f] {
             auto* grid = fp->ctx.currentPage->findChild<ui::DataGrid*>(QStringLiteral("DBGridEh1"));
             grid->view()->setFocus();
             QTest::keyClick(grid->view(), Qt::Key_F, Qt::ControlModifier);
         },
         "ui::FindDialog"},
        {"退出时备份",
         {"Image8"},
         [fp = &f] {
             fp->t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), false);
             admin::CloseTimeBackup(fp->ctx, fp->window.get());
             fp->t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), true);
         },
         "admin::TF_backup"},
    };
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
            const QStringList problems =
                a11y::unnamedControls(f.window.get()) + a11y::tabStopsOutsideTree(f.window.get());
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
        const QList<OtherDialog> walks = otherDialogs(f);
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

    // Every kind of record is made with keys alone: the page by Alt+digit and Tab to its
    // sub-navigation, Ctrl+N from there, each field by Tab, pickers by arrows and Enter, 保存 by
    // Enter. Each dialog opens on its first field.
    void recordsEveryKindByKeysAlone() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // a page by its navigation key, then its sub-navigation button by Tab and Space
        auto page = [&](Qt::Key alt, const QString& sub) {
            key(alt, Qt::AltModifier);
            if (!tabTo(sub))
                return false;
            key(Qt::Key_Space);
            return true;
        };
        auto save = [](QWidget* d, const QString& button = QStringLiteral("sSpeedButton4")) {
            QVERIFY2(tabTo(button), qPrintable(focusName()));
            key(Qt::Key_Return);
            if (d->isVisible())
                key(Qt::Key_Escape); // a dialog that stays open for the next record
        };
        auto firstFocus = [](const char* name) {
            QVERIFY2(focusName().endsWith(QLatin1Char('.') + QLatin1String(name)), qPrintable(focusName()));
        };
        auto newRecord = [] { key(Qt::Key_N, Qt::ControlModifier); };

        // an expense and an income: the category by typing its name in the picker
        const struct {
            const char* sub;
            const char* categories;
            const char* entries;
        } entries[] = {{"sPanel5.sSpeedButton3", "s_fl_z", "s_zhichu"}, {"sPanel5.sSpeedButton1", "s_fl_s", "s_shouru"}};
        for (const auto& e : entries) {
            QVERIFY2(page(Qt::Key_2, QString::fromLatin1(e.sub)), qPrintable(focusName()));
            store::Statement last = f.t.db().prepare(
                QStringLiteral("SELECT f_name FROM %1 WHERE f_id <> 0 ORDER BY id DESC LIMIT 1").arg(QLatin1String(e.categories)));
            QVERIFY(last.next());
            const QString name = last.text(0);
            QVERIFY(inNextDialog(newRecord, [&](QWidget* d) {
                firstFocus("sDateEdit2");
                key(Qt::Key_Tab); // the category field, its picker opening
                key(Qt::Key_Down);
                type(name);
                key(Qt::Key_Return);
                QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("sComboEdit1"))->text(), name);
                QVERIFY2(focusName().endsWith(QStringLiteral(".sCalcEdit1")), qPrintable(focusName()));
                type(QStringLiteral("12.5"));
                key(Qt::Key_Tab);
                key(Qt::Key_Down);
                key(Qt::Key_Tab);
                key(Qt::Key_Down);
                key(Qt::Key_Tab);
                type(QStringLiteral("早餐"));
                save(d);
            }));
            QCOMPARE(f.t.count(QLatin1String(e.entries)), 1);
        }

        // a transfer between two accounts
        QVERIFY2(page(Qt::Key_2, QStringLiteral("sPanel5.sSpeedButton9")), qPrintable(focusName()));
        QVERIFY(inNextDialog(newRecord, [&](QWidget* d) {
            firstFocus("sDateEdit2");
            key(Qt::Key_Tab); // from the first account
            key(Qt::Key_Tab);
            key(Qt::Key_Down); // to the second
            key(Qt::Key_Tab);
            type(QStringLiteral("存钱"));
            key(Qt::Key_Tab);
            type(QStringLiteral("100"));
            save(d);
        }));
        QCOMPARE(f.t.count(QStringLiteral("s_zhanghuzz")), 1);

        // a loan, then its repayment from the panel under the list
        QVERIFY2(page(Qt::Key_2, QStringLiteral("sPanel5.sSpeedButton7")), qPrintable(focusName()));
        QVERIFY(inNextDialog(newRecord, [&](QWidget* d) {
            firstFocus("sDateEdit2");
            key(Qt::Key_Tab);
            key(Qt::Key_Down);
            key(Qt::Key_Tab);
            key(Qt::Key_Down);
            key(Qt::Key_Tab);
            type(QStringLiteral("张三"));
            key(Qt::Key_Tab);
            type(QStringLiteral("500"));
            save(d);
        }));
        QCOMPARE(f.t.count(QStringLiteral("s_jie_c")), 1);
        QVERIFY(inNextDialog(
            [] {
                QVERIFY2(tabTo(QStringLiteral("Panel15.sSpeedButton1")), qPrintable(focusName()));
                key(Qt::Key_Space);
            },
            [&](QWidget* d) {
                firstFocus("sDateEdit2");
                key(Qt::Key_Tab);
                type(QStringLiteral("张三"));
                key(Qt::Key_Tab);
                key(Qt::Key_Down);
                key(Qt::Key_Tab);
                type(QStringLiteral("100"));
                save(d);
            }));
        QCOMPARE(f.t.count(QStringLiteral("s_jie_c_h")), 1);

        // a budget: Enter on the row of the category just spent in
        QVERIFY2(page(Qt::Key_4, QStringLiteral("sPanel2.sSpeedButton4")), qPrintable(focusName()));
        QVERIFY(inNextDialog(
            [] {
                QVERIFY2(tabTo(QStringLiteral("DBGridEh1_view")), qPrintable(focusName()));
                key(Qt::Key_Return);
            },
            [&](QWidget* d) {
                QVERIFY2(tabTo(QStringLiteral("sCalcEdit1")), qPrintable(focusName()));
                type(QStringLiteral("300"));
                save(d);
            }));
        QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT count(*) FROM s_yushuan WHERE y_money <> 0")), 1);

        // an income plan
        QVERIFY2(page(Qt::Key_4, QStringLiteral("sPanel2.sSpeedButton6")), qPrintable(focusName()));
        QVERIFY(inNextDialog(newRecord, [&](QWidget* d) {
            firstFocus("sEdit1");
            type(QStringLiteral("旅游"));
            QVERIFY2(tabTo(QStringLiteral("sCalcEdit1")), qPrintable(focusName()));
            type(QStringLiteral("1000"));
            save(d);
        }));
        QCOMPARE(f.t.count(QStringLiteral("s_jihua_s")), 1);

        // a member
        QVERIFY2(page(Qt::Key_6, QStringLiteral("sPanel3.sSpeedButton6")), qPrintable(focusName()));
        QVERIFY(inNextDialog(newRecord, [&](QWidget* d) {
            firstFocus("sEdit1");
            type(QStringLiteral("小明"));
            key(Qt::Key_Tab);
            type(QStringLiteral("abc123"));
            save(d);
        }));
        QCOMPARE(f.t.count(QStringLiteral("s_user")), 2);

        // an expense sub-category
        QVERIFY2(page(Qt::Key_6, QStringLiteral("sPanel3.sSpeedButton1")), qPrintable(focusName()));
        const int categories = f.t.count(QStringLiteral("s_fl_z"));
        QVERIFY(inNextDialog(newRecord, [&](QWidget* d) {
            firstFocus("sComboBox1");
            key(Qt::Key_Tab);
            type(QStringLiteral("零食夜宵"));
            save(d, QStringLiteral("sSpeedButton2"));
        }));
        QCOMPARE(f.t.count(QStringLiteral("s_fl_z")), categories + 1);
        QCOMPARE(f.rec.shown.filter(QStringLiteral("成功")).size(), f.rec.shown.size()); // nothing refused
    }

    // After a dialog closes itself on a save, the main window is the active one again, every time
    // (run under a window manager, QT_QPA_PLATFORM=xcb, this checks the manager's side too).
    void mainWindowActiveAfterEachSave() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        key(Qt::Key_2, Qt::AltModifier);
        QVERIFY(tabTo(QStringLiteral("sPanel5.sSpeedButton9")));
        key(Qt::Key_Space);
        for (int i = 0; i < 8; ++i) {
            QVERIFY(inNextDialog([] { key(Qt::Key_N, Qt::ControlModifier); },
                                 [](QWidget*) {
                                     key(Qt::Key_Tab);
                                     key(Qt::Key_Tab);
                                     key(Qt::Key_Down);
                                     QVERIFY(tabTo(QStringLiteral("sCalcEdit1")));
                                     type(QStringLiteral("1"));
                                     QVERIFY(tabTo(QStringLiteral("sSpeedButton4")));
                                     key(Qt::Key_Return);
                                 }));
            QVERIFY2(QTest::qWaitFor([&] { return QApplication::activeWindow() == f.window.get(); }, 2000),
                     qPrintable(QStringLiteral("save %1").arg(i + 1)));
        }
        QCOMPARE(f.t.count(QStringLiteral("s_zhanghuzz")), 8);
    }

    // In every record dialog, Esc closes it from each field (a field's open pop-up first), and it
    // opens with the focus on a field.
    void escapeClosesFromEveryField() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        for (const QStringList& walk : listPageWalks()) {
            for (const QString& name : walk)
                QMetaObject::invokeMethod(f.find(name), "click");
            const QString where = walk.join(QLatin1Char('/'));
            bool firstIsField = false;
            const QStringList fields = escapeFromEachField([] { key(Qt::Key_N, Qt::ControlModifier); }, &firstIsField);
            QVERIFY2(fields.size() >= 2 && !fields.first().startsWith(QLatin1Char('!')),
                     qPrintable(where + QLatin1Char(' ') + fields.join(QLatin1Char(' '))));
            QVERIFY2(fields.filter(QStringLiteral("!")).isEmpty(), qPrintable(where + fields.join(QLatin1Char(' '))));
            QVERIFY2(firstIsField, qPrintable(where + QStringLiteral(" opens on ") + fields.value(0)));
        }
        QVERIFY2(f.rec.shown.isEmpty(), qPrintable(f.rec.shown.join(QLatin1Char('|'))));
    }

    // The help menu opens under its button by Enter, with its first item active (Qt announces a
    // menu and its active item as it opens); a screen reader reads it as a named pop-up menu with
    // its three items; Esc closes it and the focus is back on the button.
    void helpMenuByKeys() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QWidget* help = f.find(QStringLiteral("Label3"));
        QVERIFY(tabTo(QStringLiteral("Label3")));
        key(Qt::Key_Return);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QRect button(help->mapToGlobal(QPoint(0, 0)), help->size());
        QVERIFY2(qAbs(menu->geometry().top() - button.bottom()) <= 2 &&
                     menu->geometry().left() <= button.right() && menu->geometry().right() >= button.left(),
                 "the menu opens under its button");
        QVERIFY(menu->activeAction());
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(i->role(), QAccessible::PopupMenu);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("帮助"));
        QStringList items;
        for (int c = 0; c < i->childCount(); ++c)
            if (i->child(c)->role() == QAccessible::MenuItem)
                items << i->child(c)->text(QAccessible::Name);
        QCOMPARE(items, (QStringList{QStringLiteral("在线升级"), QStringLiteral("在线帮助"), QStringLiteral("官方网站")}));
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !menu->isVisible(); }));
        QCOMPARE(QApplication::focusWidget(), help);
    }

    // The dialogs of the other pages (member, category, budget, repayment, search, backup prompt):
    // Esc closes each from every field, and each opens on a field.
    void escapeClosesOtherDialogsFromEveryField() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        for (const OtherDialog& walk : otherDialogs(f)) {
            for (const QString& name : walk.path)
                QMetaObject::invokeMethod(f.find(name), "click");
            bool firstIsField = false;
            const QStringList fields = escapeFromEachField(walk.open, &firstIsField);
            const QString where = QString::fromUtf8(walk.where) + QLatin1Char(' ') + fields.join(QLatin1Char(' '));
            QVERIFY2(!fields.isEmpty() && fields.filter(QStringLiteral("!")).isEmpty(), qPrintable(where));
            QVERIFY2(firstIsField, qPrintable(where));
        }
    }

    // The figures of the home page are read with their values.
    void figuresAreReadWithValues() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.t.addEntry(true, 1, store::Money::fromYuan(100), QDate(2026, 12, 16));
        key(Qt::Key_3, Qt::AltModifier);
        key(Qt::Key_1, Qt::AltModifier);
        QTRY_VERIFY(QAccessible::queryAccessibleInterface(f.find(QStringLiteral("l_b_s")))
                        ->text(QAccessible::Name)
                        .startsWith(QStringLiteral("本月收入：")));
        QTRY_VERIFY(QAccessible::queryAccessibleInterface(f.find(QStringLiteral("l_b_s")))
                        ->text(QAccessible::Name)
                        .contains(QStringLiteral("100")));
        QStringList captionsOnly;
        for (QLabel* l : f.ctx.currentPage->findChildren<QLabel*>()) {
            if (l->property("role").toString() != QLatin1String("figure"))
                continue;
            const QString name = QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name);
            if (name != l->property("caption").toString() + l->text() || l->text().isEmpty())
                captionsOnly << name;
        }
        QVERIFY2(captionsOnly.isEmpty(), qPrintable(captionsOnly.join(QLatin1Char('|'))));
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
