#include "realwindow.h"

#include "ui/datagrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
using Fixture = RealWindow;

bool actsAsButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || w->property("uiAccessibleRole").toInt() == QAccessible::Button;
}

// Widgets a user can reach: focusable ones and anything that acts as a button. Editors inside a
// spin box or a drop-down speak through their owner.
bool isControl(const QWidget* w) {
    if (!w->isVisible())
        return false;
    const QWidget* p = w->parentWidget();
    if (p && (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)))
        return false;
    if (p && qobject_cast<const QAbstractItemView*>(p->parentWidget()) && !actsAsButton(w))
        return false; // viewport and headers of a list
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport() == w)
        return false; // speaks through its scroll area
    return actsAsButton(w) || (w->focusPolicy() & Qt::TabFocus);
}

// Every control under `root` that has no accessible name, or that acts as a button without
// saying so.
QStringList unnamedControls(QWidget* root) {
    QStringList problems;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!isControl(w))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        const QString what =
            QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
        if (!i || i->text(QAccessible::Name).trimmed().isEmpty())
            problems << what + QStringLiteral(": no name");
        else if (actsAsButton(w) && !qobject_cast<QAbstractButton*>(w) && i->role() != QAccessible::Button)
            problems << what + QStringLiteral(": not a button");
        else if (qobject_cast<QAbstractButton*>(w) &&
                 !QList<QAccessible::Role>{QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton,
                                           QAccessible::ButtonMenu, QAccessible::ButtonDropDown}
                      .contains(i->role()))
            problems << what + QStringLiteral(": role %1").arg(int(i->role()));
    }
    return problems;
}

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
            const QStringList problems = unnamedControls(f.window.get());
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
            bool seen = false;
            QStringList problems;
            QPointer<QWidget> dialog;
            QObject poll;
            onNextModal(
                &poll,
                [&](QWidget* d) {
                    dialog = d;
                    problems = unnamedControls(d);
                    // Esc closes an open pop-up (the category picker opens as its field takes
                    // the focus) first, then the dialog
                    for (int i = 0; i < 3 && d->isVisible(); ++i) {
                        QWidget* popup = QApplication::activePopupWidget();
                        QTest::keyClick(popup ? popup : d, Qt::Key_Escape);
                    }
                },
                &seen);
            // a closed dialog hands the activation back through the window manager, absent here
            f.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
            f.ctx.currentPage->setFocus();
            QTest::keyClick(f.ctx.currentPage, Qt::Key_N, Qt::ControlModifier);
            QVERIFY2(seen,
                     qPrintable(where + QStringLiteral(" page %1 focus %2 shown %3")
                                            .arg(f.current(),
                                                 QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                             : QString(),
                                                 f.rec.shown.join(QLatin1Char('|')))));
            QVERIFY2(problems.isEmpty(),
                     qPrintable(where + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
            QVERIFY2(!QApplication::activeModalWidget(), qPrintable(where));
            QVERIFY2(!dialog || !dialog->isVisible(), qPrintable(where));
            QVERIFY2(f.rec.shown.isEmpty(), qPrintable(where + f.rec.shown.join(QLatin1Char(' '))));
        }
        QCOMPARE(f.t.count(QStringLiteral("s_shouru")) + f.t.count(QStringLiteral("s_zhichu")), 0);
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
