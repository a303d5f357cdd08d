/*
 * Parses, formats and calculates amounts held as whole ten-thousandths. Products, quotients and
 * shortened decimals go through divRound, so they share one rounding. The optional-returning
 * arithmetic works in 128 bits and passes through fitted, which turns a result too big for 64 bits
 * into no value.
 */
#include "money.h"

#include "decimaltext.h"

#include <limits>

namespace store {

// den must not be zero. The sign is moved to num first, so the comparison below sees a positive
// den.
__int128 divRound(__int128 num, __int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    // The remainder has lost its sign, and q may be 0, so the direction comes from num: -25 / 10
    // gives q = -2 and r = 5, and 2 * 5 >= 10 makes it -3.
    if (2 * r >= den)
        q += (num < 0) ? -1 : 1;
    return q;
}

namespace {

std::optional<qint64> fitted(__int128 v) {
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return static_cast<qint64>(v);
}

QString withDecimals(qint64 units, int decimals, bool trimZeros) {
    // units are ten-thousandths; round to `decimals` places first
    qint64 div = 1;
    // Two decimals give div = 100, so 12345 units become 123 and print as "1.23"; four decimals
    // give div = 1 and change nothing.
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    const auto v = static_cast<qint64>(divRound(units, div));
    return DecimalText<char16_t>(v, decimals, trimZeros).view().toString();
}

} // namespace

std::optional<Money> Money::parse(const QString& input) {
    const QString t = input;
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        whole = whole * 10 + (t[i].unicode() - '0');
        ++wholeDigits;
        // Checked after each digit, so a long run of digits stops here before it can overflow the
        // 128 bits.
        if (whole > __int128(922337203685477)) // beyond what 19 digits with four decimals hold
            return std::nullopt;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
            const int d = t[i].unicode() - '0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
            } else if (fracDigits == 4) {
                // Only the fifth decimal decides, as later ones cannot change a
                // half-away-from-zero result: 0.00005 gives 1 unit, 0.00004999 gives 0.
                roundUp = d >= 5;
            }
            ++fracDigits;
        }
    }
    // A leftover character or a text without digits is refused; "5." and ".5" both pass.
    if (i != t.size() || (wholeDigits == 0 && fracDigits == 0))
        return std::nullopt;
    // Pads to four places: "1.5" leaves frac = 5, which becomes 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    // The rounding may carry into the whole part: 0.99995 gives 9999 + 1 = 10000 units, exactly 1.
    __int128 units = whole * Scale + frac + (roundUp ? 1 : 0);
    if (units > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return Money(static_cast<qint64>(negative ? -units : units));
}

QString Money::toGrid() const { return withDecimals(units_, 2, false); }

QString Money::toTotal() const { return QStringLiteral("￥") + toGrid(); }

QString Money::toPlain() const {
    if (units_ == 0)
        return QStringLiteral("0");
    return withDecimals(units_, 4, true);
}

qint64 Money::roundedCents() const { return static_cast<qint64>(divRound(units_, 100)); }

std::optional<Money> Money::plus(Money o) const {
    const auto v = fitted(static_cast<__int128>(units_) + o.units_);
    return v ? std::optional<Money>(Money(*v)) : std::nullopt;
}

std::optional<Money> Money::minus(Money o) const {
    const auto v = fitted(static_cast<__int128>(units_) - o.units_);
    return v ? std::optional<Money>(Money(*v)) : std::nullopt;
}

std::optional<Money> Money::times(Money factor) const {
    // both factors fit in 64 bits, so the product fits in 128
    const auto v = fitted(divRound(static_cast<__int128>(units_) * factor.units_, Scale));
    return v ? std::optional<Money>(Money(*v)) : std::nullopt;
}

std::optional<Money> Money::dividedBy(Money divisor) const {
    if (divisor.units_ == 0)
        return std::nullopt;
    // Scaling before the division keeps the four decimals: 1 / 3 is 10000 * 10000 / 30000, rounded
    // to 3333 units.
    const auto v = fitted(divRound(static_cast<__int128>(units_) * Scale, divisor.units_));
    return v ? std::optional<Money>(Money(*v)) : std::nullopt;
}

QString plainOrEmpty(const std::optional<Money>& m) { return m ? m->toPlain() : QString(); }

} // namespace store
