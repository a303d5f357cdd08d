/*
 * A line edit that shows a category but takes no typed, pasted or dropped text; choose() sets what
 * it shows. The event handlers swallow input that could edit the text and turn the rest into
 * requests for a picker: pickerRequested on the icon or on entering the field, pickerKeyPressed on
 * Down, Alt+Down or F4. Tab and Escape still get through, so the user can leave.
 */
#include "categoryfield.h"

#include "ui/svgpicture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace bookkeeping {

namespace {
bool movesFocus(const QKeyEvent* k) {
    return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
}
bool opensPicker(const QKeyEvent* k) {
    // On macOS the arrow keys carry KeypadModifier, so comparing without removing it would miss a
    // plain Down there.
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Down && (mods == Qt::NoModifier || mods == Qt::AltModifier)) ||
           (k->key() == Qt::Key_F4 && mods == Qt::NoModifier);
}
} // namespace

CategoryField::CategoryField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("sComboEdit1"));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QAction* drop = addAction(ui::svgIcon(QStringLiteral("drop-down")), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("pickerAction"));
    drop->setText(QStringLiteral("选择分类"));
    drop->setToolTip(QStringLiteral("选择分类"));
    connect(drop, &QAction::triggered, this, &CategoryField::pickerRequested);
}

void CategoryField::choose(const QString& name) {
    chosen_ = name;
    setText(name);
}

void CategoryField::inputMethodEvent(QInputMethodEvent* e) { e->accept(); }

// The middle button pastes the selection on X11.
void CategoryField::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton)
        e->accept();
    else
        QLineEdit::mousePressEvent(e);
}

void CategoryField::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton)
        e->accept();
    else
        QLineEdit::mouseReleaseEvent(e);
}

void CategoryField::keyPressEvent(QKeyEvent* e) {
    if (movesFocus(e))
        QLineEdit::keyPressEvent(e);
    else if (e->key() == Qt::Key_Escape)
        e->ignore(); // closes the picker, or the dialog
    else if (opensPicker(e))
        emit pickerKeyPressed();
    else
        e->accept();
}

void CategoryField::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
}

void CategoryField::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

void CategoryField::focusInEvent(QFocusEvent* e) {
    // The base class goes first, so the field has finished its own focus handling before a slot
    // opens anything. Without the reason check, focus returning from a closed popup would request
    // the picker again.
    QLineEdit::focusInEvent(e);
    // Coming back to the window (after a message box, say) is not the user entering the field.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        emit pickerRequested();
}

bool CategoryField::event(QEvent* e) {
    // Shortcuts such as Ctrl+V, Ctrl+X or Delete must not reach the text either.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary press, which
        // keyPressEvent then swallows. Escape is left to the base class instead of being claimed
        // here.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            return QLineEdit::event(e);
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

} // namespace bookkeeping
