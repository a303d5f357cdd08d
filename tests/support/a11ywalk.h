#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

// What a screen reader finds on a window: every control a user can reach speaks a name, and what
// acts as a button says it is one.
namespace a11y {

inline bool actsAsButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || w->property("uiAccessibleRole").toInt() == QAccessible::Button;
}

// Widgets a user can reach: focusable ones and anything that acts as a button. Editors inside a
// spin box or a drop-down speak through their owner.
inline bool isControl(const QWidget* w) {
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

// Every control under `root` (itself included) that has no accessible name, or that acts as a
// button without saying so; empty when a screen reader can use all of them.
inline QStringList unnamedControls(QWidget* root) {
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

// Every Tab stop under `root` that a screen reader walking down from `root` never meets: a
// control whose accessible parent does not count it among its children, at any step up to `root`
// (a widget placed in a list's cell, a pop-up nobody owns). Empty when every one is in the tree.
inline QStringList tabStopsOutsideTree(QWidget* root) {
    QStringList problems;
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(root);
    QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!isControl(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled())
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        int steps = 0;
        while (i && i != top && steps++ < 50) {
            QAccessibleInterface* up = i->parent();
            if (!up || up->indexOfChild(i) < 0)
                break;
            i = up;
        }
        if (i != top)
            problems << QStringLiteral("%1 (%2): outside the tree below %3")
                            .arg(w->objectName(), QLatin1String(w->metaObject()->className()),
                                 i && i->object() ? i->object()->objectName() : QStringLiteral("?"));
    }
    return problems;
}

} // namespace a11y
