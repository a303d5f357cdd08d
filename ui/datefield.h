#pragma once

#include <QDateEdit>

namespace ui {

// A date field that changes only through its drop-down calendar: every key is swallowed (Tab and
// Shift+Tab still move the focus), and so are the context menu and the mouse wheel. Alt+Down or F4
// opens the calendar, where the arrow keys move, Enter picks and Esc cancels. Shows yyyy-MM-dd and
// starts on today.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent, const QString& objectName = QString());

    QDate day() const { return date(); }
    void setDay(const QDate& d) { setDate(d); }
    // What is wrong when the text shown is not the day held (it was changed past the filters);
    // empty when they agree.
    QString problem() const;

    // Opens the drop-down calendar on the field's date, as a click on its arrow does.
    Q_INVOKABLE void openCalendar();
    // The open calendar's window, or null.
    QWidget* openPopup() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Tab leaves the field at once instead of stepping through year, month and day.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    void nameCalendar();

    QDate dayAtOpen_;
};

} // namespace ui
