#pragma once

#include "recurring/reminders.h"
#include "recurring/templatestore.h"

#include <QDate>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace ui {
struct AppContext;
}

namespace shell {

class TF_zhuye;

// Writes a recorded occurrence as the entry dialog or the transfer dialog writes one.
void writeOccurrence(store::Database& db, const recurring::Occurrence& o);

// The reminders of `today`: loans expected back within `days` days or overdue with money still
// owed, this month's budgets spent to 80 % and past 100 %, and plans ending within `days` days short of
// their amount.
recurring::Reminders currentReminders(store::Database& db, const QDate& today, int days);

// Brings due recurring entries and reminders to the user: once after login (after the home page
// has filled, when it is the start page) and again whenever the day changes while the program
// runs. Also keeps the home page's reminder line.
class DueCheck : public QObject {
    Q_OBJECT
public:
    DueCheck(ui::AppContext& ctx, QWidget* window);

    // The login's check, after the start page was opened: waits for the home page's fill when it is there.
    void afterLogin(TF_zhuye* home);
    // A home page was opened: its reminder line fills after its figures.
    void watch(TF_zhuye* home);
    // Looks now; opens the window when something is due or to be reminded of.
    void run();
    QWidget* window() const;
    // Looks again when the day has changed since the last look (a timer asks every minute).
    void checkDayChanged();

private:

    ui::AppContext& ctx_;
    QWidget* parent_;
    QTimer* dayTimer_;
    QDate checkedDay_;
    QPointer<QWidget> dueWindow_;
};

} // namespace shell
