#pragma once

#include "database.h"

#include <QDate>
#include <QString>

namespace store {

// A condition that holds when the text of `expression` contains the bound parameter `param`
// literally (% and _ are plain characters), ignoring the case of Latin letters. A NULL text never
// matches, so texts joined with || fail as a whole when one part is NULL.
inline QString containsKeyword(const QString& expression, const QString& param = QStringLiteral(":kw")) {
    return QStringLiteral("instr(lower(%1), lower(%2)) > 0").arg(expression, param);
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
        s.bind(":kw", search.keyword);
}

} // namespace store
