#include "day.h"

#include <optional>

namespace store {

namespace {
QDate& fixedToday() {
    static QDate d;
    return d;
}
} // namespace

QString dayText(const QDate& d) {
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (!d.isValid() || year < 1 || year > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    // written by hand: every row a list or an import writes or binds has a day, and the general
    // formatter costs more than the rest of such a row
    QString text(10, Qt::Uninitialized);
    QChar* p = text.data();
    const auto digits = [&p](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            p[i] = QChar(u'0' + value % 10);
        p += width;
    };
    digits(year, 4);
    *p++ = u'-';
    digits(month, 2);
    *p++ = u'-';
    digits(day, 2);
    return text;
}

namespace {
// The stored form "yyyy-MM-dd" read by hand: lists and exports read a day from every row, and the
// general date parser costs more than the rest of such a row. Reads UTF-16 text and the engine's
// UTF-8 bytes alike.
template <typename Text>
std::optional<QDate> storedDay(const Text& p, qsizetype size) {
    if (size < 10 || p[4] != '-' || p[7] != '-')
        return std::nullopt;
    int v[3] = {0, 0, 0};
    const int start[3] = {0, 5, 8}, width[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (int i = start[f]; i < start[f] + width[f]; ++i) {
            const auto c = p[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            v[f] = v[f] * 10 + (c - '0');
        }
    return QDate(v[0], v[1], v[2]);
}
} // namespace

QDate dayFromText(const QString& text) {
    if (const auto d = storedDay(text.utf16(), text.size()))
        return *d;
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDate dayFromUtf8(const char* text, qsizetype size) {
    if (const auto d = storedDay(text, size))
        return *d;
    return dayFromText(QString::fromUtf8(text, size));
}

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QDate lastOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

QDate Clock::today() { return fixedToday().isValid() ? fixedToday() : QDate::currentDate(); }

void Clock::setToday(const QDate& d) { fixedToday() = d; }

} // namespace store
