#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

#include <iterator>

namespace store {

// A whole number as decimal text, made on the stack from its last digit back: lists, reminders and
// exports write a number on every row, and the general formatting cost more than the rest of such
// a row. With `decimals`, n counts units of 10^-decimals ("-12.50" for -1250 and 2), trailing zeros
// of the fraction left out when asked ("-12.5"; no point when the fraction is zero).
template <typename Char> class DecimalText {
public:
    explicit DecimalText(qint64 n, int decimals = 0, bool trimZeros = false) {
        quint64 a = n < 0 ? 0 - quint64(n) : quint64(n);
        bool fraction = false;
        for (int i = 0; i < decimals; ++i, a /= 10) {
            const auto digit = Char('0' + a % 10);
            if (trimZeros && !fraction && digit == Char('0'))
                continue;
            fraction = true;
            *--first_ = digit;
        }
        if (fraction)
            *--first_ = Char('.');
        do {
            *--first_ = Char('0' + a % 10);
            a /= 10;
        } while (a != 0);
        if (n < 0)
            *--first_ = Char('-');
    }
    const Char* begin() const { return first_; }
    qsizetype size() const { return std::end(text_) - first_; }
    // QStringView for char16_t, QByteArrayView for char
    auto view() const {
        if constexpr (sizeof(Char) == 1)
            return QByteArrayView(first_, size());
        else
            return QStringView(first_, size());
    }

private:
    Char text_[32];
    Char* first_ = std::end(text_);
};

} // namespace store
