#pragma once

#include "store/money.h"

#include <QString>
#include <optional>

// Reading what a user typed into the tools' fields, with the Chinese message to show when it is
// not usable, and the grouped form in which the tools show amounts.
namespace tools {

template <typename T> struct Checked {
    std::optional<T> value;
    QString error; // empty when value is set

    explicit operator bool() const { return value.has_value(); }
    static Checked fail(const QString& text) { return Checked{std::nullopt, text}; }
};

// An amount in yuan with at most two decimals and at most `maxDigits` digits before the point.
// Thousands separators are accepted ("1,000,000").
Checked<store::Money> checkAmount(const QString& text, const QString& label, bool zeroAllowed, int maxDigits = 10);

// A yearly rate in percent ("4.9") with at most four decimals, from 0 to maxPercent; the value is
// the rate as a fraction in millionths (4.9% -> 49000).
Checked<qint64> checkRate(const QString& text, const QString& label, int maxPercent);

// A whole number from min to max.
Checked<int> checkCount(const QString& text, const QString& label, int min, int max);

// "1,234,567.89": grouped, rounded to the cent, "0.00" for zero.
QString yuan(store::Money m);

// The rate back in percent without trailing zeros: 49000 -> "4.9".
QString ratePercent(qint64 millionths);

// Rounds num/den ten-thousandths of a yuan to whole cents, half away from zero.
store::Money roundToCent(__int128 num, __int128 den);

} // namespace tools
