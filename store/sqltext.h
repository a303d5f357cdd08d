#pragma once

#include "database.h"

#include <QDate>
#include <QString>

namespace store {

// The LIKE pattern of the texts that contain `keyword`: its \, % and _ are escaped, so that it
// matches literally.
inline QString containingPattern(const QString& keyword) {
    QString escaped = keyword;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// A condition that holds when the text of `expression` contains the keyword whose
// containingPattern is bound to `param`, literally, ignoring the case of Latin letters (LIKE folds
// those only, as lower() does). A NULL text never matches, so texts joined with || fail as a whole
// when one part is NULL. LIKE needs no copy of the text, which makes it cheaper than a search in
// lower() of it.
inline QString containsKeyword(const QString& expression, const QString& param = QStringLiteral(":kw")) {
    return QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(expression, param);
}

// What the list pages search by: an inclusive range of days and a keyword as typed (not trimmed;
// empty means no keyword condition).
struct DayRangeSearch {
    QDate from;
    QDate to;
    QString keyword;
};

// "<dayColumn> BETWEEN :from AND :to", with the keyword matched over `keywordText` when there is one.
inline QString dayRangeCondition(const QString& dayColumn, const QString& keywordText, const DayRangeSearch& search) {
    QString sql = QStringLiteral("%1 BETWEEN :from AND :to").arg(dayColumn);
    if (!search.keyword.isEmpty())
        sql += QStringLiteral(" AND ") + containsKeyword(keywordText);
    return sql;
}

// Binds the parameters of dayRangeCondition.
inline void bindDayRange(Statement& s, const DayRangeSearch& search) {
    s.bind(":from", search.from).bind(":to", search.to);
    if (!search.keyword.isEmpty())
        s.bind(":kw", containingPattern(search.keyword));
}

} // namespace store
