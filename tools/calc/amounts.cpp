/*
 * Turns typed text into exact amounts, rates and counts, or into a Chinese message saying why it
 * was refused, and formats amounts and rates for display. Amounts and rates share one path: the
 * text is normalised, then its shape and length are checked, and only then is it parsed as
 * store::Money. Rates borrow Money as a four-decimal number, while counts go through Qt's integer
 * parsing instead. No state is kept between calls.
 */
#include "amounts.h"

namespace tools {

namespace {

// Splits "123.45" into its digit counts; false when it is not plain unsigned decimal text.
bool decimalShape(const QString& t, int& wholeDigits, int& fracDigits) {
    wholeDigits = 0;
    fracDigits = 0;
    int i = 0;
    // isDigit() also accepts digits of other scripts, so the code point test limits the match to
    // ASCII 0-9.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        ++wholeDigits;
        ++i;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            ++fracDigits;
            ++i;
        }
    }
    // "5." and ".5" pass, but a lone "." has no digits and fails, as does text with anything left
    // over.
    return i == t.size() && wholeDigits + fracDigits > 0;
}

// Leading zeros do not count towards the length limit: "007.5" gives 1. The last zero before the
// point or the end is kept, so "0.5" and "000" also give 1.
int significantWholeDigits(const QString& t) {
    int start = 0;
    while (start < t.size() - 1 && t[start] == QLatin1Char('0') && t[start + 1] != QLatin1Char('.'))
        ++start;
    const int point = t.indexOf(QLatin1Char('.'));
    return (point < 0 ? t.size() : point) - start;
}

QString normalised(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0xFF0C)); // full-width comma from a Chinese keyboard
    t.replace(QChar(0xFF0E), QLatin1Char('.'));
    return t;
}

} // namespace

namespace {

// What amounts and rates share: a plain unsigned decimal of limited length, read exactly.
struct DecimalRule {
    int decimals;
    int wholeDigits;
    QString notNumber, tooManyDecimals, tooLong;
};

Checked<store::Money> checkDecimal(const QString& t, const QString& label, const DecimalRule& rule) {
    using R = Checked<store::Money>;
    if (t.isEmpty())
        return R::fail(QStringLiteral("请输入%1。").arg(label));
    // Must come before the shape test, which would report the minus sign as a non-number. A lone
    // "-" still gets that message.
    if (t.startsWith(QLatin1Char('-')) && t.size() > 1)
        return R::fail(QStringLiteral("%1不能是负数。").arg(label));
    int whole = 0;
    int frac = 0;
    if (!decimalShape(t, whole, frac))
        return R::fail(rule.notNumber);
    // Counts typed digits, trailing zeros included, so "1.000" is refused where two decimals are
    // allowed.
    if (frac > rule.decimals)
        return R::fail(rule.tooManyDecimals);
    if (significantWholeDigits(t) > rule.wholeDigits)
        return R::fail(rule.tooLong);
    const auto m = store::Money::parse(t); // within the limits above it always fits
    return m ? R{m, {}} : R::fail(rule.notNumber);
}

} // namespace

Checked<store::Money> checkAmount(const QString& text, const QString& label, bool zeroAllowed, int maxDigits) {
    auto c = checkDecimal(normalised(text), label,
                          {2, maxDigits, QStringLiteral("%1只能填写数字，例如 1000 或 1234.56。").arg(label),
                           QStringLiteral("%1最多两位小数（精确到分）。").arg(label),
                           QStringLiteral("%1位数过多，整数部分最多 %2 位。").arg(label).arg(maxDigits)});
    // Testing c first keeps the earlier error message and avoids reading an empty value.
    if (c && c.value->isZero() && !zeroAllowed)
        return Checked<store::Money>::fail(QStringLiteral("%1必须大于零。").arg(label));
    return c;
}

Checked<qint64> checkRate(const QString& text, const QString& label, int maxPercent) {
    using R = Checked<qint64>;
    QString t = normalised(text);
    if (t.endsWith(QLatin1Char('%')) || t.endsWith(QChar(0xFF05)))
        t.chop(1);
    const QString tooHigh = QStringLiteral("%1不能超过 %2%。").arg(label).arg(maxPercent);
    const auto c = checkDecimal(t, label,
                                {4, 3, QStringLiteral("%1只能填写数字，例如 4.9（表示 4.9%）。").arg(label),
                                 QStringLiteral("%1最多四位小数。").arg(label), tooHigh});
    if (!c)
        return R::fail(c.error);
    // four decimals of a percent are millionths of the fraction
    const qint64 value = c.value->units();
    // Three whole digits can still exceed the limit. With maxPercent 24 the bound is 240000, so
    // 24.0001 (240001) is refused.
    if (value > qint64(maxPercent) * 10000)
        return R::fail(tooHigh);
    return R{value, {}};
}

Checked<int> checkCount(const QString& text, const QString& label, int min, int max) {
    using R = Checked<int>;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return R::fail(QStringLiteral("请输入%1。").arg(label));
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok) {
        if (t.startsWith(QLatin1Char('-')))
            return R::fail(QStringLiteral("%1不能是负数。").arg(label));
        return R::fail(QStringLiteral("%1只能填写整数。").arg(label));
    }
    // The range is tested in 64 bits, before the narrowing to int below.
    if (v < min || v > max)
        return R::fail(QStringLiteral("%1必须在 %2 到 %3 之间。").arg(label).arg(min).arg(max));
    return R{int(v), {}};
}

QString yuan(store::Money m) {
    const qint64 cents = m.roundedCents();
    const bool negative = cents < 0;
    // Adding 1 before negating keeps the smallest qint64 from overflowing: -5 becomes 4, then 5.
    const quint64 a = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    QString whole = QString::number(a / 100);
    // Works from the right so earlier insertions don't shift later positions: "1234567" gets
    // commas at 4, then 1. Stopping above 0 avoids a leading comma.
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

// A millionth of the fraction is a ten-thousandth of a percent, which is Money's unit, so no
// scaling is needed.
QString ratePercent(qint64 millionths) {
    return store::Money::fromUnits(millionths).toPlain();
}

// Divides once by den * 100 because rounding to units first could round twice: 496/10 gives 0
// cents, but going through 50 units would give 1.
store::Money roundToCent(__int128 num, __int128 den) {
    // to whole cents (100 ten-thousandths each), then back to ten-thousandths
    return store::Money::fromUnits(static_cast<qint64>(store::divRound(num, den * 100) * 100));
}

} // namespace tools
