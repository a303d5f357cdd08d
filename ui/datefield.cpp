#include "datefield.h"

#include "accessibility.h"

#include "store/day.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>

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
    nameCalendar();
    // its accessible name carries the day
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    });
}

QString DateField::problem() const {
    const QString shown = lineEdit()->text();
    if (shown == date().toString(displayFormat()))
        return QString();
    return QStringLiteral("日期栏显示的“%1”不是所选的日期，请从日历中重新选择日期。").arg(shown);
}

void DateField::nameCalendar() {
    QCalendarWidget* calendar = calendarWidget();
    QWidget* popup = calendar->window();
    a11y::setPopupOwner(popup, this);
    popup->setAccessibleName(QStringLiteral("日历"));
    calendar->setAccessibleName(QStringLiteral("日历"));
    const struct {
        const char* name;
        const char* caption;
    } parts[] = {{"qt_calendar_prevmonth", "上个月"},     {"qt_calendar_nextmonth", "下个月"},
                 {"qt_calendar_monthbutton", "选择月份"}, {"qt_calendar_yearbutton", "选择年份"},
                 {"qt_calendar_yearedit", "年份"},        {"qt_calendar_calendarview", "日期"}};
    popup->installEventFilter(this);
    for (const auto& part : parts)
        if (auto* w = calendar->findChild<QWidget*>(QLatin1String(part.name)))
            w->setAccessibleName(QString::fromUtf8(part.caption));
    // the six week rows and the day names stay whole, whatever the font
    if (auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        view->setMinimumHeight(7 * (fontMetrics().height() + 8));
        view->installEventFilter(this);
        const auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        calendar->setMinimumHeight((bar ? bar->sizeHint().height() : 0) + view->minimumHeight());
    }
}

void DateField::openCalendar() {
    if (!isEnabled() || openPopup())
        return;
    // the same path as a click on the drop-down arrow, so that the calendar opens where it would
    QStyleOptionComboBox opt; // what the field hit-tests a click with
    opt.initFrom(this);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    const QPoint at = arrow.isValid() ? arrow.center() : QPoint(width() - 4, height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QDateEdit::mouseReleaseEvent(&release);
    if (QWidget* popup = openPopup()) {
        auto* view = calendarWidget()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        if (view)
            view->setFocus(Qt::PopupFocusReason);
        a11y::announcePopup(popup, view);
    }
}

QWidget* DateField::openPopup() const {
    QWidget* popup = calendarWidget()->window();
    return popup != window() && popup->isVisible() ? popup : nullptr;
}

static bool isFocusKey(const QKeyEvent* k) {
    return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
}

// Esc with the calendar shut belongs to the window (a dialog closes).
static bool isWindowKey(const QKeyEvent* k) {
    return k->key() == Qt::Key_Escape;
}

static bool isOpenKey(const QKeyEvent* k) {
    return k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier));
}

void DateField::keyPressEvent(QKeyEvent* e) {
    if (isFocusKey(e)) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (isWindowKey(e)) {
        e->ignore();
        return;
    }
    if (isOpenKey(e))
        openCalendar();
    e->accept(); // otherwise swallowed: the date changes only through the calendar
}

void DateField::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
}

void DateField::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

void DateField::wheelEvent(QWheelEvent* e) {
    e->accept();
}

bool DateField::event(QEvent* e) {
    // Shortcuts such as Ctrl+V or Delete must not reach the text either.
    if (e->type() == QEvent::ShortcutOverride) {
        // the page's own keys (new record, refresh) still work from a date field
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F5 || k->matches(QKeySequence::New) || isWindowKey(k))
            return false;
        e->accept();
        return true;
    }
    return QDateEdit::event(e);
}

bool DateField::eventFilter(QObject* o, QEvent* e) {
    // The calendar shows each day it moves to in the field; Esc puts back the day it opened on.
    if (o == calendarWidget()->window() && e->type() == QEvent::Show)
        dayAtOpen_ = date();
    if (o != lineEdit() && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        openPopup()) {
        QWidget* popup = openPopup();
        setDate(dayAtOpen_);
        popup->close();
        return true;
    }
    if (o == lineEdit()) {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (isOpenKey(static_cast<QKeyEvent*>(e))) {
                openCalendar();
                return true;
            }
            if (isWindowKey(static_cast<QKeyEvent*>(e))) {
                e->ignore(); // stopped here, but passed on to the field's parents
                return true;
            }
            if (!isFocusKey(static_cast<QKeyEvent*>(e)))
                return true;
            break;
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
