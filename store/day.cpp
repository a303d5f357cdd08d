#include "day.h"

#include <optional>

namespace store {

namespace {
QDate& fixedToday() {
    static QDate d;
    return d;
}
} // namespace

QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

namespace {
// The stored form "yyyy-MM-dd" read by hand: lists and exports read a day from every row, and the
// general date parser costs more than the rest of such a row.
std::optional<QDate> storedDay(QStringView p) {
    if (p.size() < 10 || p[4] != u'-' || p[7] != u'-')
        return std::nullopt;
    int v[3] = {0, 0, 0};
    const int start[3] = {0, 5, 8}, width[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (int i = start[f]; i < start[f] + width[f]; ++i) {
            const char16_t c = p[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            v[f] = v[f] * 10 + (c - u'0');
        }
    return QDate(v[0], v[1], v[2]);
}
} // namespace

QDate dayFromText(const QString& text) {
    if (const auto d = storedDay(text))
        return *d;
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QDate lastOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

QDate Clock::today() { return fixedToday().isValid() ? fixedToday() : QDate::currentDate(); }

void Clock::setToday(const QDate& d) { fixedToday() = d; }

} // namespace store
