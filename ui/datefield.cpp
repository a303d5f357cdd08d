#include "datefield.h"

#include "store/day.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

DateField::DateField(QWidget* parent, const QString& objectName) : QDateEdit(parent) {
    if (!objectName.isEmpty())
        setObjectName(objectName);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    setMaximumDate(QDate(2999, 12, 31));
    setDate(store::Clock::today());
    setContextMenuPolicy(Qt::PreventContextMenu);
    lineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
    lineEdit()->installEventFilter(this);
    lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    calendarWidget()->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    calendarWidget()->setGridVisible(true);
}

QString DateField::problem() const {
    const QString shown = lineEdit()->text();
    if (shown == date().toString(displayFormat()))
        return QString();
    return QStringLiteral("日期栏显示的“%1”不是所选的日期，请从日历中重新选择日期。").arg(shown);
}

static bool isFocusKey(const QKeyEvent* k) { return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab; }

void DateField::keyPressEvent(QKeyEvent* e) {
    if (isFocusKey(e)) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    e->accept(); // swallowed: the date changes only through the calendar
}

void DateField::keyReleaseEvent(QKeyEvent* e) { e->accept(); }

void DateField::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void DateField::wheelEvent(QWheelEvent* e) { e->accept(); }

bool DateField::event(QEvent* e) {
    // Shortcuts such as Ctrl+V or Delete must not reach the text either.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return QDateEdit::event(e);
}

bool DateField::eventFilter(QObject* o, QEvent* e) {
    if (o == lineEdit()) {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!isFocusKey(static_cast<QKeyEvent*>(e)))
                return true;
            break;
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::InputMethod: // text committed by an input method
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // the middle button pastes the selection on X11
            if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton)
                return true;
            break;
        default:
            break;
        }
    }
    return QDateEdit::eventFilter(o, e);
}

} // namespace ui
