#pragma once

#include "reminders.h"
#include "templatestore.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QTableWidget;

namespace ui {
class AmountField;
}

namespace recurring {

// "到期的周期账目": the occurrences due up to today, oldest first, one line each with its day, its
// amount (which may be changed) and what it will write; 记账 or 跳过 per line, 全部记账, and
// 以后再说, which leaves them for the next time. A template's later occurrences wait for its
// earlier ones. Below, under "提醒", the reminders, each with 不再提醒.
class DueWindow : public QDialog {
    Q_OBJECT
public:
    DueWindow(store::Database& db, const QList<Occurrence>& due, const Reminders& reminders, Writer write,
              QWidget* parent);

    QTableWidget* table() const { return table_; }
    int openCount() const; // occurrences not yet recorded or skipped
    bool recordLine(int line);
    void skipLine(int line);
    void recordAll();
    void dismissLine(int line);

private:
    struct Line {
        Occurrence occurrence;
        ui::AmountField* amount = nullptr;
        QPushButton* record = nullptr;
        QPushButton* skip = nullptr;
        bool handled = false;
    };
    void lineHandled(int line);
    void addReminderRows(); // the next few reminders' lines
    void updateState();

    store::Database& db_;
    Writer write_;
    QList<Line> lines_;
    Reminders reminders_;
    QList<QWidget*> reminderRows_; // the lines built so far, from the first
    QScrollArea* reminderArea_;
    QVBoxLayout* reminderLayout_;
    QTableWidget* table_;
    QLabel* dueHeading_;
    QPushButton* recordAll_;
};

} // namespace recurring
