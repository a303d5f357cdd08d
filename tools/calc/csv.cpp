/*
 * Turns rows of fields into comma-separated text and saves them in one go, with csvRecord building
 * each line that writeCsv ends with CRLF.
 */
#include "csv.h"

#include <QSaveFile>

namespace tools {

QString csvRecord(const QStringList& fields) {
    QStringList out;
    for (QString f : fields) {
        if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n')) ||
            f.contains(QLatin1Char('\r'))) {
            // Inner quotes are doubled before the outer pair is added, or the outer ones would be
            // doubled too: a"b becomes "a""b".
            f.replace(QLatin1String("\""), QLatin1String("\"\""));
            f = QLatin1Char('"') + f + QLatin1Char('"');
        }
        out << f;
    }
    return out.join(QLatin1Char(','));
}

QString writeCsv(const QString& path, const QList<QStringList>& records) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString());
    QByteArray data("\xEF\xBB\xBF");
    for (const QStringList& r : records)
        data += csvRecord(r).toUtf8() + "\r\n";
    file.write(data);
    // commit() also fails if the write above failed, so a short write is not reported as success.
    if (!file.commit())
        return QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString());
    return {};
}

} // namespace tools
