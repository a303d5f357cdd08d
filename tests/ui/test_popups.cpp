#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/calculator.h"
#include "ui/datefield.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A window holding one field, shown and active, so that keys and shortcuts reach it.
struct Host {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    template <typename T> T* add(T* field) {
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        return field;
    }
};

QTableView* daysOf(QWidget* popup) {
    return popup->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

// Every visible push or tool button under `root` (and `root` itself when it is one).
QList<QAbstractButton*> buttonsIn(QWidget* root) {
    QList<QAbstractButton*> all = root->findChildren<QAbstractButton*>();
    all.erase(std::remove_if(all.begin(), all.end(), [](QAbstractButton* b) { return !b->isVisibleTo(b->window()); }),
              all.end());
    return all;
}
} // namespace

class TestPopups : public QObject {
    Q_OBJECT
private slots:
    void init() { store::Clock::setToday(QDate(2026, 12, 16)); }
    void cleanup() { store::Clock::setToday(QDate()); }

    // Alt+Down or F4 opens the calendar on the field's date; the arrows move, Enter picks, Esc
    // leaves the date as it was.
    void keyboardSetsADate_data() {
        QTest::addColumn<bool>("altDown");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("finish");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("Alt+Down, right, down, Enter")
            << true << QList<int>{Qt::Key_Right, Qt::Key_Down} << int(Qt::Key_Return) << QDate(2026, 12, 24);
        QTest::newRow("F4, left, Enter") << false << QList<int>{Qt::Key_Left} << int(Qt::Key_Enter)
                                         << QDate(2026, 12, 15);
        QTest::newRow("into the month before")
            << false << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << int(Qt::Key_Return) << QDate(2026, 11, 25);
        QTest::newRow("Esc cancels") << true << QList<int>{Qt::Key_Down} << int(Qt::Key_Escape) << QDate(2026, 12, 16);
    }
    void keyboardSetsADate() {
        QFETCH(bool, altDown);
        QFETCH(QList<int>, moves);
        QFETCH(int, finish);
        QFETCH(QDate, expected);
        Host host;
        auto* field = host.add(new ui::DateField(nullptr, QStringLiteral("day")));
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        field->setFocus();
        QCOMPARE(field->day(), QDate(2026, 12, 16));

        QTest::keyClick(field, altDown ? Qt::Key_Down : Qt::Key_F4, altDown ? Qt::AltModifier : Qt::NoModifier);
        QWidget* popup = field->openPopup();
        QVERIFY(popup);
        QTableView* days = daysOf(popup);
        QTRY_VERIFY(days->hasFocus());
        for (int key : moves)
            QTest::keyClick(days, Qt::Key(key));
        QTest::keyClick(days, Qt::Key(finish));
        QTRY_VERIFY(!field->openPopup());
        QCOMPARE(field->day(), expected);
    }

    // The field still takes no typing: digits, Delete, Backspace and the arrows change nothing.
    void typingChangesNothing() {
        Host host;
        auto* field = host.add(new ui::DateField(nullptr));
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("2020-01-01"));
        for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp})
            QTest::keyClick(field, k);
        QCOMPARE(field->day(), QDate(2026, 12, 16));
        QCOMPARE(field->text(), QStringLiteral("2026-12-16"));
        QVERIFY(!field->openPopup());
    }

    // A month that spans six weeks (August 2026, Monday first) shows the day names and all six
    // week rows whole.
    void calendarShowsSixWholeWeeks() {
        Host host;
        auto* field = host.add(new ui::DateField(nullptr));
        field->setDay(QDate(2026, 8, 31));
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        field->openCalendar();
        QWidget* popup = field->openPopup();
        QVERIFY(popup);
        QTableView* days = daysOf(popup);
        QCOMPARE(days->model()->rowCount(), 7); // the names of the days, then six weeks
        for (int row = 0; row < 7; ++row) {
            const int top = days->rowViewportPosition(row);
            QVERIFY2(top >= 0 && top + days->rowHeight(row) <= days->viewport()->height(),
                     qPrintable(QStringLiteral("row %1: %2 + %3 > %4")
                                    .arg(row)
                                    .arg(top)
                                    .arg(days->rowHeight(row))
                                    .arg(days->viewport()->height())));
        }
        // nor is the list of days cut by the calendar's window
        const QRect inPopup(days->mapTo(popup, QPoint(0, 0)), days->size());
        QVERIFY2(popup->rect().contains(inPopup),
                 qPrintable(QStringLiteral("days reach down to %1 of %2").arg(inPopup.bottom()).arg(popup->height())));
        if (qEnvironmentVariableIsSet("LILI_SHOTS"))
            popup->grab().save(qEnvironmentVariable("LILI_SHOTS") + QStringLiteral("/calendar.png"));
        QTest::keyClick(days, Qt::Key_Escape);
        QTRY_VERIFY(!field->openPopup());
    }

    // To a screen reader the field is a drop-down whose value is the date; the open calendar is its
    // child, and every button in it has a name.
    void calendarInTheAccessibilityTree() {
        Host host;
        auto* field = host.add(new ui::DateField(nullptr));
        field->setAccessibleName(QStringLiteral("日期："));
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("日期：2026-12-16"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("2026-12-16"));
        QCOMPARE(iface->childCount(), 0);

        iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QWidget* popup = field->openPopup();
        QVERIFY(popup);
        QCOMPARE(iface->childCount(), 1);
        QAccessibleInterface* calendar = iface->child(0);
        QCOMPARE(calendar->object(), popup);
        QCOMPARE(calendar->parent()->object(), field);
        QVERIFY(!calendar->text(QAccessible::Name).isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(daysOf(popup))->role(), QAccessible::Table);
        QStringList names;
        for (QAbstractButton* b : buttonsIn(popup)) {
            QAccessibleInterface* bi = QAccessible::queryAccessibleInterface(b);
            QVERIFY2(bi->role() == QAccessible::Button || bi->role() == QAccessible::ButtonMenu,
                     qPrintable(b->objectName()));
            names << bi->text(QAccessible::Name);
        }
        QVERIFY2(names.contains(QStringLiteral("上个月")) && names.contains(QStringLiteral("下个月")),
                 qPrintable(names.join(QLatin1Char(' '))));
        QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1Char('|'))));
        QTest::keyClick(daysOf(popup), Qt::Key_Escape);
        QTRY_COMPARE(iface->childCount(), 0);
    }

    // The calculator opens with Alt+Down from its amount field, belongs to that field in the
    // accessibility tree, and every key in it is a named, focusable button.
    void calculatorInTheAccessibilityTree() {
        Host host;
        auto* amount = host.add(new ui::AmountField(nullptr));
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        amount->setFocus();

        QStringList toolNames;
        for (QToolButton* b : amount->findChildren<QToolButton*>())
            toolNames << QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
        QCOMPARE(toolNames, QStringList{QStringLiteral("计算器")});

        // what the open calculator tells a screen reader, read from inside its message loop
        QObject* owner = nullptr;
        QString name;
        QList<QAccessible::Role> roles;
        QSet<QString> names;
        bool allFocusable = true;
        QTimer::singleShot(0, this, [&] {
            auto* calc = qobject_cast<ui::Calculator*>(QApplication::activePopupWidget());
            if (!calc)
                return;
            QAccessibleInterface* ci = QAccessible::queryAccessibleInterface(calc);
            name = ci->text(QAccessible::Name);
            owner = ci->parent() ? ci->parent()->object() : nullptr;
            for (QPushButton* b : calc->findChildren<QPushButton*>()) {
                QAccessibleInterface* bi = QAccessible::queryAccessibleInterface(b);
                roles << bi->role();
                names << bi->text(QAccessible::Name);
                allFocusable = allFocusable && (b->focusPolicy() & Qt::TabFocus);
            }
            calc->reject();
        });
        QTest::keyClick(amount, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(name, QStringLiteral("计算器"));
        QCOMPARE(owner, amount);
        QCOMPARE(roles, QList<QAccessible::Role>(20, QAccessible::Button));
        QVERIFY(allFocusable);
        QCOMPARE(names.size(), 20); // every key says what it is, no two alike
        QVERIFY(names.contains(QStringLiteral("加")) && names.contains(QStringLiteral("等于")));
    }
};

QTEST_MAIN(TestPopups)
#include "test_popups.moc"
