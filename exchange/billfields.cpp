/*
 * Interprets the cells of a bill and builds the keys by which its lines are recognised when
 * imported again. Days go through a fast fixed-layout reader first and through patterns when that
 * does not apply. Once the lines of a bill are read, assignHashRefs gives those without an order
 * number a hash of their content, and importKey joins such a ref with the account.
 */
#include "billfields.h"

#include "store/day.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

namespace exchange {

QString cleanCell(const QString& cell) {
    const QString t = cell.trimmed();
    // Only a cell that is nothing but the slash counts as empty; a slash inside text stays.
    return t == QLatin1String("/") ? QString() : t;
}

namespace {

// Digits of text[from, from + n) as a number; -1 unless all are ASCII digits.
int digits(QStringView text, qsizetype from, qsizetype n) {
    // Does no bounds check: the caller must make sure that from + n lies within the text.
    int v = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// What the payment apps write, "yyyy-MM-dd HH:mm:ss" or the day alone, read without a regular
// expression: a bill has a hundred thousand of them. Nothing when the text is anything else.
std::optional<QDate> plainDay(QStringView t) {
    // The length test comes first because the fixed positions read below rely on it.
    if ((t.size() != 10 && t.size() != 19) || t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    if (t.size() == 19 && (t[10] != u' ' || t[13] != u':' || t[16] != u':' || digits(t, 11, 2) < 0 ||
                           digits(t, 14, 2) < 0 || digits(t, 17, 2) < 0))
        return std::nullopt;
    // An impossible day such as 2024-02-30 gives an invalid QDate, not nullopt, so parseDay
    // returns it without trying the patterns.
    return QDate(y, m, d);
}

} // namespace

QDate parseDay(const QString& raw) {
    if (const auto day = plainDay(QStringView(raw).trimmed()))
        return *day;
    const QString text = raw.trimmed();
    static const QRegularExpression separated(
        QStringLiteral(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T]+\d{1,2}:\d{1,2}(?::\d{1,2}(?:\.\d+)?)?)?$)"));
    static const QRegularExpression compact(
        QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(?:[ T]*\d{2}:?\d{2}(?::?\d{2})?)?$)"));
    static const QRegularExpression serial(QStringLiteral(R"(^(\d{5})(?:\.\d+)?$)"));
    for (const QRegularExpression* re : {&separated, &compact}) {
        const auto m = re->match(text);
        if (m.hasMatch())
            return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    const auto m = serial.match(text);
    // The fraction, a time of day, is dropped: 45296.75 gives 2024-01-05.
    if (m.hasMatch())
        return QDate(1899, 12, 30).addDays(m.captured(1).toLongLong());
    return {};
}

int findColumn(const QStringList& header, const QStringList& names) {
    // Exact matches for all names are tried before partial ones, and earlier names win over
    // earlier columns. With the names 金额 and amount, the header "金额(元)", "Amount" gives 1, the
    // exact match.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& name : names) {
            for (int i = 0; i < header.size(); ++i) {
                const QString h = header[i].trimmed();
                if (pass == 0 ? h.compare(name, Qt::CaseInsensitive) == 0 : h.contains(name, Qt::CaseInsensitive))
                    return i;
            }
        }
    }
    return -1;
}

namespace {

QString hashOf(const QStringList& parts, int length) {
    // The unit separator cannot be typed into a bill's cell as text, so no counterparty can forge
    // the parts after it.
    const QByteArray joined = parts.join(QChar(0x1F)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Sha256).toHex().left(length));
}

// The key lines got before keys were built this way: kept so that bills imported then still meet.
QString legacyHash(const QDate& day, store::Money amount, const QString& counterparty, int occurrence) {
    // Keep this text exactly as it is, including the plain trim and lower-casing instead of
    // keyText: a different text gives a different hash, and lines remembered under the old key
    // would no longer match.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(store::dayText(day))
                            .arg(amount.units())
                            .arg(counterparty.trimmed().toLower())
                            .arg(occurrence);
    return QStringLiteral("h:") +
           QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(24));
}

} // namespace

QString keyText(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).simplified().toLower();
}

QString lineHash(const QDate& day, store::Money amount, const QString& counterparty, int occurrence) {
    return QStringLiteral("k:") + hashOf({store::dayText(day), QString::number(amount.units()),
                                           keyText(counterparty), QString::number(occurrence)},
                                          32);
}

// Call it once with the whole bill in file order, as the counts of equal lines start afresh on
// each call.
void assignHashRefs(QList<BillLine>& lines) {
    QHash<QString, int> seen;
    for (BillLine& l : lines) {
        // Unreadable lines get no key and do not use up an occurrence number.
        if (l.state == LineState::Unreadable)
            continue;
        if (!l.ref.isEmpty()) {
            l.legacyRef = l.ref;
            continue;
        }
        // Amounts are stored positive, so the sign is restored from the kind; otherwise an income
        // and an expense of the same size would share a key.
        const store::Money signedAmount = l.kind == store::EntryKind::Income ? l.amount : -l.amount;
        // Uses the same parts as lineHash, so lines that would hash alike are counted together.
        // Two equal coffees on one day get occurrences 1 and 2, and thus different refs.
        const QString base = QStringList{store::dayText(l.day), QString::number(signedAmount.units()),
                                         keyText(l.counterparty)}
                                 .join(QChar(0x1F));
        const int n = ++seen[base];
        l.ref = lineHash(l.day, signedAmount, l.counterparty, n);
        l.legacyRef = legacyHash(l.day, signedAmount, l.counterparty, n);
    }
}

QString importKey(qint64 accountId, const QString& ref) {
    // The separator keeps account 1 with ref 23 apart from account 12 with ref 3.
    return QString::number(accountId) + QChar(0x1F) + ref;
}

QString sourceTitle(Source s) {
    switch (s) {
    case Source::Alipay:
        return QStringLiteral("支付宝账单");
    case Source::WeChat:
        return QStringLiteral("微信支付账单");
    case Source::Qif:
        return QStringLiteral("QIF 文件");
    case Source::GenericCsv:
        break;
    }
    return QStringLiteral("CSV 文件");
}

// Imported lines are remembered under these strings, so changing one would cut them off from their
// source.
QString sourceKey(Source s) {
    switch (s) {
    case Source::Alipay:
        return QStringLiteral("alipay");
    case Source::WeChat:
        return QStringLiteral("wechat");
    case Source::Qif:
        return QStringLiteral("qif");
    case Source::GenericCsv:
        break;
    }
    return QStringLiteral("csv");
}

} // namespace exchange
