#pragma once

#include <QDate>
#include <QString>

namespace store {

// Days are stored as 'yyyy-MM-dd' text, which sorts and compares as dates.
QString dayText(const QDate& d);
QDate dayFromText(const QString& text); // invalid QDate for anything that is not yyyy-MM-dd
QDate dayFromUtf8(const char* text, qsizetype size); // the same, read from the engine's bytes

QDate firstOfMonth(const QDate& d);
QDate lastOfMonth(const QDate& d);

// The one clock for "today". Tests set a fixed day; the program reads the system date.
class Clock {
public:
    static QDate today();
    static void setToday(const QDate& d); // an invalid date returns to the system clock
};

} // namespace store
