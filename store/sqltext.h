#pragma once

#include <QString>

namespace store {

// A condition that holds when the text of `expression` contains the bound parameter `param`
// literally (% and _ are plain characters), ignoring the case of Latin letters. A NULL text never
// matches, so texts joined with || fail as a whole when one part is NULL.
inline QString containsKeyword(const QString& expression, const QString& param = QStringLiteral(":kw")) {
    return QStringLiteral("instr(lower(%1), lower(%2)) > 0").arg(expression, param);
}

} // namespace store
