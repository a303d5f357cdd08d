/*
 * Turns the amount and direction cells of a bill into signed values. A DecimalMarkVote is fed the
 * amount cells of a file first, and its result is the mark to hand to readAmountText. That
 * function narrows look-alike characters, peels off signs and currency, splits the rest at the
 * mark and checks both halves before it computes units, returning at the first check that fails.
 * amountProblem then words the fault for the user.
 */
#include "amounttext.h"

namespace exchange {

namespace {

// Full-width and other look-alike characters a bill may use, as their ASCII forms.
QString narrowed(const QString& raw) {
    // Compatibility normalisation turns full-width digits, commas, parentheses and the yen sign
    // into their ordinary forms, but leaves the minus sign and en dash alone, hence the two
    // replacements.
    QString t = raw.normalized(QString::NormalizationForm_KC);
    t.replace(QChar(0x2212), QLatin1Char('-')); // minus sign
    t.replace(QChar(0x2013), QLatin1Char('-')); // en dash
    return t;
}

bool stripAffix(QString& t, QStringView affix) {
    if (t.startsWith(affix, Qt::CaseInsensitive)) {
        t.remove(0, affix.size());
        return true;
    }
    if (t.endsWith(affix, Qt::CaseInsensitive)) {
        t.chop(affix.size());
        return true;
    }
    return false;
}

bool allDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Whole yuan written with separators: the first group one to three digits, every other three.
bool groupedDigits(QStringView s, QChar separator, QString& digits) {
    const auto groups = s.split(separator);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        // A first group longer than three digits passes only when it stands alone: 1234 and 1,234
        // are read, while 1234,567 and 12,34 are refused. An empty group fails too.
        if (!allDigits(g) || (i == 0 ? g.size() > 3 && groups.size() > 1 : g.size() != 3))
            return false;
        digits += g;
    }
    return true;
}

} // namespace

AmountText readAmountText(const QString& raw, DecimalMark mark) {
    AmountText out;
    // Set up front so that the bare returns below report Unreadable.
    out.fault = AmountText::Fault::Unreadable;
    QString t = narrowed(raw);
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    // Signs and currency may stand in any order around the digits (-¥5, ¥-5, 5元-), one sign at most.
    bool signed_ = negative;
    // Repeats until a pass strips nothing, because removing one mark can expose another: -¥5 loses
    // the sign in the first pass, ¥ in the second, and the third ends the loop.
    for (bool changed = true; changed;) {
        changed = false;
        for (QStringView unit : {u"\u00A5", u"\u5143", u"CNY", u"RMB"})
            changed = stripAffix(t, unit) || changed;
        for (bool front : {true, false}) {
            const QChar c = t.isEmpty() ? QChar() : (front ? t.front() : t.back());
            if (c != QLatin1Char('-') && c != QLatin1Char('+'))
                continue;
            // Parentheses count as a sign, so (-5) is refused just like -5-.
            if (signed_)
                return out;
            signed_ = true;
            negative = c == QLatin1Char('-');
            if (front)
                t.remove(0, 1);
            else
                t.chop(1);
            changed = true;
        }
    }

    const QChar point = mark == DecimalMark::Comma ? QLatin1Char(',') : QLatin1Char('.');
    const QChar group = mark == DecimalMark::Comma ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype at = t.indexOf(point);
    if (at >= 0 && t.indexOf(point, at + 1) >= 0)
        return out;
    const QStringView whole = at < 0 ? QStringView(t) : QStringView(t).left(at);
    QStringView cents = at < 0 ? QStringView() : QStringView(t).mid(at + 1);
    QString digits;
    // An empty whole part is allowed when cents follow: .5 is read as 0.50, but a lone mark or
    // empty text is not an amount.
    if (whole.isEmpty() ? at < 0 || cents.isEmpty() : !groupedDigits(whole, group, digits))
        return out;
    if (at >= 0 && !allDigits(cents))
        return out;
    // Zeros past the second decimal carry no value: 1.500 becomes 1.50, while 1.505 keeps three
    // digits and is refused.
    while (cents.size() > 2 && cents.endsWith(QLatin1Char('0')))
        cents.chop(1);
    if (cents.size() > 2) {
        out.fault = AmountText::Fault::TooManyDecimals;
        return out;
    }
    // Leading zeros go before the length check, so padding cannot make a small amount look out of
    // range.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // Past nine digits of yuan the number cannot be an amount, and it could not be held either.
    if (digits.size() > 9) {
        out.fault = AmountText::Fault::OutOfRange;
        return out;
    }
    // The weights below put 10000 units in a yuan: 12.34 gives 120000 + 3000 + 400 = 123400.
    qint64 units = digits.isEmpty() ? 0 : digits.toLongLong() * store::Money::Scale;
    for (qsizetype i = 0; i < cents.size(); ++i)
        units += (cents[i].unicode() - u'0') * (i == 0 ? 1000 : 100);
    out.value = store::Money::fromUnits(negative ? -units : units);
    // The value is filled in even when it is out of range, so callers must check ok() before using
    // it.
    out.fault = out.value.inRange() ? AmountText::Fault::None : AmountText::Fault::OutOfRange;
    return out;
}

void DecimalMarkVote::add(const QString& amountCell) {
    const QString t = narrowed(amountCell).trimmed();
    const qsizetype c = t.lastIndexOf(QLatin1Char(','));
    const qsizetype p = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype last = std::max(c, p);
    if (last < 0)
        return;
    // cents follow the last mark: one or two digits up to the end or to a closing sign
    qsizetype n = 0;
    while (last + 1 + n < t.size() && t[last + 1 + n].isDigit())
        ++n;
    // Three digits after the last mark may be a thousands group, so 1,234 casts no vote; 1.234,56
    // votes for the comma and 1,234.56 for the point.
    if (n < 1 || n > 2)
        return;
    ++(last == c ? comma_ : point_);
}

DecimalMark DecimalMarkVote::result(QChar delimiter) const {
    if (comma_ == 0)
        return DecimalMark::Point;
    // With three comma votes and one point vote, a comma-delimited file gets Point and a
    // semicolon-delimited one gets Comma. A tie goes to Point.
    if (delimiter == QLatin1Char(','))
        return point_ == 0 ? DecimalMark::Comma : DecimalMark::Point;
    return comma_ > point_ ? DecimalMark::Comma : DecimalMark::Point;
}

QString amountProblem(int line, const QString& text, AmountText::Fault fault) {
    switch (fault) {
    case AmountText::Fault::OutOfRange:
        return QStringLiteral("第 %1 行：金额超出范围（“%2”）").arg(line).arg(text.trimmed());
    case AmountText::Fault::TooManyDecimals:
        return QStringLiteral("第 %1 行：金额“%2”多于两位小数").arg(line).arg(text.trimmed());
    case AmountText::Fault::Unreadable:
    case AmountText::Fault::None:
        break;
    }
    // Empty cells share the Unreadable fault with bad ones and are told apart here.
    if (text.trimmed().isEmpty())
        return QStringLiteral("第 %1 行：没有金额").arg(line);
    return QStringLiteral("第 %1 行：金额“%2”无法识别").arg(line).arg(text.trimmed());
}

int directionOf(const QString& raw) {
    // The whole cell must equal a listed word, so 不计收支 gives 0 although it contains both 收 and 支.
    const QString t = narrowed(raw).trimmed().toLower();
    static const char* const in[] = {"收", "收入", "贷", "贷方", "转入", "存入", "income", "credit", "cr", "in"};
    static const char* const out[] = {"支", "支出", "借", "借方", "转出", "取出", "expense", "debit", "dr", "out"};
    for (const char* w : in)
        if (t == QString::fromUtf8(w))
            return 1;
    for (const char* w : out)
        if (t == QString::fromUtf8(w))
            return -1;
    return 0;
}

} // namespace exchange
