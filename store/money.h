#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace store {

// An amount of money in ten-thousandths of a yuan: exact fixed point with four decimals,
// the form in which every money column is stored.
class Money {
public:
    static constexpr qint64 Scale = 10000;
    // The largest amount one record may hold: 99,999,999.99 yuan. A household means nothing
    // bigger, and at this size even 9 million records at the limit still sum exactly in 64 bits
    // (the sum of everything stored is checked before each save, see store/amountlimit.h).
    static constexpr qint64 MaxUnits = 999'999'999'900;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromYuan(qint64 yuan) { return Money(yuan * Scale); }

    // Parses what a user types: an optional sign, digits and at most one decimal point.
    // Up to four decimals are kept exactly; more digits are rounded half away from zero.
    // Anything else (letters, spaces, a second point, nothing at all) gives no value.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }

    // Within the largest amount in either direction.
    constexpr bool inRange() const { return units_ <= MaxUnits && units_ >= -MaxUnits; }

    // "0.00": two decimals, always a digit before the point (0.5 -> "0.50", 0 -> "0.00").
    QString toGrid() const;
    // "￥0.00", the form of grid footers.
    QString toTotal() const;
    // The plain form of the home page: no grouping, no trailing zeros, "0" for zero.
    QString toPlain() const;
    // What an amount field shows when it is filled from a stored value: "12.5", "0", "-3".
    QString toEdit() const { return toPlain(); }

    // Rounded to whole cents, half away from zero, in cents.
    qint64 roundedCents() const;

    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    constexpr Money operator-() const { return Money(-units_); }
    Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

    // Arithmetic of the calculator: products and quotients rounded half away from zero to four
    // decimals. No value when the result does not fit (or on division by zero): never wrapped.
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;
    std::optional<Money> times(Money factor) const;
    std::optional<Money> dividedBy(Money divisor) const;

private:
    constexpr explicit Money(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};

// Integer division rounding half away from zero, the rounding of every money operation.
__int128 divRound(__int128 num, __int128 den);

// Formats a possibly missing sum the way the home page does: empty for NULL.
QString plainOrEmpty(const std::optional<Money>& m);

} // namespace store
