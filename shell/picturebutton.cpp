/*
 * Turns mouse, key and focus events on a label into button signals, and moves a window when a
 * picture in it is dragged. A left release and the Space, Return or Enter key end in the same
 * signal, so a listener needs one connection. The focus handler records how focus came, and
 * painting reads that to decide on the frame. The drag filter carries the press point and a flag
 * from one event to the next.
 */
#include "picturebutton.h"

#include "ui/accessibility.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace shell {

PictureButton::PictureButton(const QString& objectName, const QString& caption, QWidget* parent) : QLabel(parent) {
    setObjectName(objectName);
    ui::a11y::setRole(this, QAccessible::Button); // before the name, which may create the interface
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover, true);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
    // Qt sends the release to the widget that was pressed, even with the pointer elsewhere, so
    // sliding off before letting go cancels the click.
    if (!rect().contains(e->position().toPoint()))
        return;
    if (e->button() == Qt::LeftButton)
        emit clicked();
    else if (e->button() == Qt::RightButton)
        emit rightClicked();
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        emit clicked();
    else
        QLabel::keyPressEvent(e);
}

void PictureButton::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    // the focus frame is for keyboard users; a window's first focus draws none
    keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    update();
}

void PictureButton::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    emit entered();
}

void PictureButton::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    emit left();
}

void PictureButton::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (keyboardFocus_ && hasFocus()) {
        QPainter p(this);
        p.setPen(QPen(QColor(0xF2, 0xA5, 0x41), 1, Qt::DotLine));
        // A one-pixel pen draws at x + width, so a 36 by 19 button needs a 35 by 18 rectangle to
        // keep its right and bottom edges visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

WindowDrag::WindowDrag(QWidget* picture) : QObject(picture) {
    picture->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            pressedAt_ = e->position().toPoint();
            dragging_ = true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragging_ && (e->buttons() & Qt::LeftButton)) {
            QWidget* window = w->window();
            // Pressed at x 10 and now at 13, the window moves 3 right; that puts the pointer back
            // at 10, so pressedAt_ stays valid without an update.
            window->move(window->pos() + (e->position().toPoint() - pressedAt_));
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shell
