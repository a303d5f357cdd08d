/*
 * Describes custom widgets to screen readers and adds two application-wide event filters, one for
 * the Enter key and one for window activation. setRole() and setPopupOwner() store dynamic
 * properties on a widget; when Qt asks for its accessible interface, factory() reads them and
 * picks the class that answers. Qt caches interfaces, so the properties should be set before a
 * widget is first queried. Both setters call ensureInstalled(), which registers the factory and
 * the filters once.
 */
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace ui::a11y {

namespace {
constexpr const char* RoleProperty = "uiAccessibleRole";
constexpr const char* OwnerProperty = "uiPopupOwner";

// An unset property yields a null pointer, which callers read as "not an owned pop-up".
QWidget* ownerOf(const QObject* popup) {
    return qobject_cast<QWidget*>(popup->property(OwnerProperty).value<QObject*>());
}

// A widget with a fixed role; a button among them can be pressed.
class RoleInterface : public QAccessibleWidget {
public:
    RoleInterface(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A button that takes no focus must not be announced as reachable by keyboard.
        if (role() == QAccessible::Button)
            s.focusable = widget()->focusPolicy() != Qt::NoFocus;
        // Goes by the widget's class, not its role: a plain widget given the button role has no
        // checked state to report.
        if (auto* b = qobject_cast<QAbstractButton*>(widget()); b && b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        return s;
    }
    QStringList actionNames() const override {
        return role() == QAccessible::Button ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }
    // The click is invoked by name, so a widget that is no QAbstractButton can take the button
    // role too, provided it has a slot or invokable method called click.
    void doAction(const QString& name) override {
        if (role() == QAccessible::Button && name == pressAction())
            QMetaObject::invokeMethod(widget(), "click");
        else
            QAccessibleWidget::doAction(name);
    }
};

// A pop-up window whose parent in the tree is the field that opened it.
class PopupInterface : public QAccessibleWidget {
public:
    explicit PopupInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
    QAccessibleInterface* parent() const override {
        if (QWidget* owner = ownerOf(widget()))
            return QAccessible::queryAccessibleInterface(owner);
        return QAccessibleWidget::parent();
    }
};

// A date field reads as a drop-down whose value is the date; its calendar is its child while open
// and opens with the "show menu" action.
class DateFieldInterface : public QAccessibleWidget {
public:
    explicit DateFieldInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

    // The cast is unchecked: ui::DateField, the class factory() pairs with this interface, has to
    // derive from QDateEdit.
    QDateEdit* edit() const { return static_cast<QDateEdit*>(widget()); }
    // The window that holds the calendar, while it is visible. A calendar that sits in the field's
    // own window does not count, since that window would otherwise become a child of its own
    // field.
    QWidget* popup() const {
        QWidget* p = edit()->calendarWidget() ? edit()->calendarWidget()->window() : nullptr;
        return p && p != edit()->window() && p->isVisible() ? p : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return edit()->text();
        // the day with the label, as readers that speak only a name still say it
        if (t == QAccessible::Name) {
            // Joined without a separator: the label "Date: " and the text 2024-05-01 give "Date:
            // 2024-05-01".
            const QString label = QAccessibleWidget::text(t);
            return label.isEmpty() ? edit()->text() : label + edit()->text();
        }
        return QAccessibleWidget::text(t);
    }
    // This, child() and indexOfChild() all ask popup(), so they agree on whether the calendar is
    // there.
    int childCount() const override { return popup() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && popup() ? QAccessible::queryAccessibleInterface(popup()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && popup() && child->object() == popup() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    // Pressing the field opens the calendar as well. The slot is called by name, so renaming
    // openCalendar breaks this without a compile error.
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction())
            QMetaObject::invokeMethod(widget(), "openCalendar");
        else
            QAccessibleWidget::doAction(name);
    }
    // These keys are only reported to the reader; this class does not handle them.
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == showMenuAction() ? QStringList{QStringLiteral("Alt+Down"), QStringLiteral("F4")}
                                        : QAccessibleWidget::keyBindingsForAction(name);
    }
};

// Enter presses the focused push or tool button, as Space does; Qt leaves Enter to a dialog's
// default button, and outside dialogs to nothing.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the numeric keypad carries KeypadModifier, so that one is ignored; with Ctrl,
        // Shift or Alt the key passes on untouched.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        // Check boxes and radio buttons are QAbstractButtons too, but are left out here.
        if (!b || !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) || !b->hasFocus() ||
            !b->isEnabled())
            return false;
        b->click();
        // Consumes the key, so that the dialog's default button is not pressed on top of this one.
        return true;
    }
};

// A window that closes, whichever way, hands the activation back to the window that opened it:
// the window manager may leave none of ours active, and keys would then go nowhere.
class ActivationReturns : public QObject {
public:
    using QObject::QObject;
    // Watches Hide rather than Close, because a dialog that is accepted, rejected or hidden gets
    // no close event.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Hide || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        const Qt::WindowType type = w->windowType();
        // Pop-ups, tool tips and the like are left out by their type, and a window without a
        // parent has no opener to return to.
        if (!w->isWindow() || !w->parentWidget() || (type != Qt::Dialog && type != Qt::Sheet && type != Qt::Window))
            return false;
        // Guarded pointers, because either window may be deleted before the timers fire.
        QPointer<QWidget> opener = w->parentWidget()->window();
        QPointer<QWidget> closed = w;
        auto giveBack = [opener, closed] {
            QWidget* active = QApplication::activeWindow();
            // Activation is taken only when no other visible window of the program holds it, so a
            // window the user has moved on to keeps it. An open pop-up also prevents it, as
            // activating another window could close it.
            if (opener && opener->isVisible() && !QApplication::activePopupWidget() &&
                (!active || active == closed || !active->isVisible()))
                opener->activateWindow();
        };
        // once at once, once after the window manager has had its turn
        QTimer::singleShot(0, opener, giveBack);
        // With opener as the context object, the call is dropped if that window is destroyed
        // first.
        QTimer::singleShot(200, opener, giveBack);
        return false;
    }
};

// The order decides when several cases fit: date field, then owned pop-up, then fixed role.
// Returning null leaves the widget to Qt's other factories and its default interface.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (className == QLatin1String("ui::DateField"))
        return new DateFieldInterface(w);
    if (ownerOf(w))
        return new PopupInterface(w);
    const QVariant role = w->property(RoleProperty);
    if (role.isValid())
        return new RoleInterface(w, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}
} // namespace

void ensureInstalled() {
    // The static runs this block once, so the filters are not stacked by repeated calls. It needs
    // the QApplication to exist by then: without it the filters are skipped and later calls do not
    // try again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        if (qApp)
            qApp->installEventFilter(new EnterPressesButtons(qApp));
        if (qApp)
            qApp->installEventFilter(new ActivationReturns(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

void setRole(QWidget* w, QAccessible::Role role) {
    ensureInstalled();
    w->setProperty(RoleProperty, int(role));
}

void setPopupOwner(QWidget* popup, QWidget* owner) {
    ensureInstalled();
    popup->setProperty(OwnerProperty, QVariant::fromValue<QObject*>(owner));
}

// Makes a row of buttons act as a one-of-many choice. Only direct children of the same parent are
// touched, and buttons that are not checkable keep their state.
void pressOnly(QAbstractButton* pressed) {
    QWidget* panel = pressed->parentWidget();
    if (!panel)
        return;
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->isCheckable())
            b->setChecked(b == pressed);
    }
}

// The pop-up is announced before the focus inside it, so that a reader learns of the window first.
// A null focus sends the first event alone.
void announcePopup(QWidget* popup, QWidget* focus) {
    QAccessibleEvent opened(popup, QAccessible::PopupMenuStart);
    QAccessible::updateAccessibility(&opened);
    if (focus) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

} // namespace ui::a11y
