#pragma once

#include "store/database.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <iterator>

namespace recurring {

// One line of "提醒". `key` names what it is about (a loan, a month's budget, a plan); `state`
// holds the figures it was raised for, so that a dismissed reminder comes back when they change.
struct Reminder {
    QString key;
    QString state;
    QString text;
};

// The reminders of one look, in order. An old book has hundreds of overdue loans, and the look
// runs at every login while the home page needs only the first line and the count: a run of lines
// can be kept as its figures and put into words only when a line is asked for.
class Reminders {
public:
    using Make = std::function<Reminder(qsizetype)>; // the run's line n, n from 0

    Reminders() = default;
    Reminders(std::initializer_list<Reminder> lines);

    void append(const Reminder& r);
    void append(const QList<Reminder>& lines);
    // `count` lines made by `make` when they are asked for.
    void appendRun(qsizetype count, Make make);

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    Reminder at(qsizetype i) const;
    Reminder first() const { return at(0); }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Reminder;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Reminder;
        const_iterator(const Reminders* list, qsizetype i) : list_(list), i_(i) {}
        Reminder operator*() const { return list_->at(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const Reminders* list_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    struct Run {
        qsizetype count = 0;
        Make make;              // null for lines made already
        QList<Reminder> lines;
    };
    QList<Run> runs_;
    qsizetype size_ = 0;
};

// The states the reminders were dismissed in, by key: a few rows, one per dismissed reminder.
QHash<QString, QString> dismissedStates(store::Database& db);
// The reminders that were not dismissed in their present state.
QList<Reminder> notDismissed(const QHash<QString, QString>& dismissed, const QList<Reminder>& reminders);
QList<Reminder> notDismissed(store::Database& db, const QList<Reminder>& reminders);
void dismissReminder(store::Database& db, const Reminder& r);

} // namespace recurring
