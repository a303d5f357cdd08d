#include "day.h"

namespace store {

namespace {
QDate& fixedToday() {
    static QDate d;
    return d;
}
} // namespace

QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QDate dayFromText(const QString& text) { return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")); }

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QDate lastOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

QDate Clock::today() { return fixedToday().isValid() ? fixedToday() : QDate::currentDate(); }

void Clock::setToday(const QDate& d) { fixedToday() = d; }

} // namespace store
