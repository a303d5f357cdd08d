/*
 * Keeps the decoded file in text_ and scans it from the top for each lookup, so the first matching
 * key wins. text() uses def only when the key is absent; a key with nothing after "=" gives an
 * empty string.
 */
#include "inireader.h"

#include "trust/safefile.h"

#include <QFile>
#include <QStringList>

namespace updater {

IniReader::IniReader(const QString& path) {
    const auto bytes = trust::files::readRegular(path); // a FIFO in its place never blocks the start
    if (!bytes)
        return;
    text_ = QString::fromUtf8(*bytes);
    if (text_.startsWith(QChar(0xFEFF)))
        text_.remove(0, 1);
}

std::optional<QString> IniReader::value(const QString& section, const QString& key) const {
    bool inSection = false;
    const QStringList lines = text_.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            inSection = t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Requires a name before "=". The value is cut from the untrimmed line: "Url = a=b" has
        // its first "=" at 4 and gives " a=b", leading blank included.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return std::nullopt;
}

QString IniReader::text(const QString& section, const QString& key, const QString& def) const {
    return value(section, key).value_or(def);
}

} // namespace updater
