#pragma once

#include <QAccessible>

class QAbstractButton;
class QWidget;

// What screen readers are told about widgets whose look hides what they are: pictures that act as
// buttons, painted totals, and the pop-ups of date and amount fields.
namespace ui::a11y {

// Installs the program's accessibility factory once; widgets that need it call this.
void ensureInstalled();

// `w` is announced with `role` (e.g. QAccessible::Button); a button-like widget is pressed
// through its invokable click() slot.
void setRole(QWidget* w, QAccessible::Role role);

// `popup` (a pop-up window) belongs to `owner` in the accessibility tree: its parent is the owner,
// and a shown pop-up is announced when it opens.
void setPopupOwner(QWidget* popup, QWidget* owner);

// Marks `pressed` as the one pressed button among the buttons beside it (the others released), as
// an exclusive button group would, while every one of them stays a Tab stop and reads as a button.
void pressOnly(QAbstractButton* pressed);

// Tells screen readers that `popup` has just opened, with the focus on `focus`.
void announcePopup(QWidget* popup, QWidget* focus);

} // namespace ui::a11y
