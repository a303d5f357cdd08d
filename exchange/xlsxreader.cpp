#include "xlsxreader.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QXmlStreamReader>

namespace exchange {

namespace {

ImportError notAWorkbook() {
    return ImportError(QStringLiteral("文件不是有效的 Excel 工作簿（.xlsx），无法读取。"));
}

QByteArray readEntry(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        throw notAWorkbook();
    return f.readAll();
}

QStringList sharedStrings(const QByteArray& xml) {
    QStringList strings;
    if (xml.isEmpty()) // a workbook with inline strings only has none
        return strings;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    bool inPhonetic = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (r.name() == QLatin1String("rPh")) {
                inPhonetic = true; // reading aids, not part of the text
            } else if (inSi && !inPhonetic && r.name() == QLatin1String("t")) {
                current += r.readElementText();
            }
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("si")) {
                strings << current;
                inSi = false;
            } else if (r.name() == QLatin1String("rPh")) {
                inPhonetic = false;
            }
        }
    }
    if (r.hasError())
        throw notAWorkbook();
    return strings;
}

// "C12" → column 2 (0-based).
int columnOf(QStringView ref) {
    int col = 0;
    for (QChar c : ref) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        col = col * 26 + (c.unicode() - 'A' + 1);
    }
    return col - 1;
}

// The workbook's sheets in order: name and relation id.
QList<std::pair<QString, QString>> sheets(QuaZip& zip) {
    QList<std::pair<QString, QString>> list;
    QXmlStreamReader w(readEntry(zip, QStringLiteral("xl/workbook.xml")));
    while (!w.atEnd()) {
        if (w.readNext() == QXmlStreamReader::StartElement && w.name() == QLatin1String("sheet")) {
            QString rid;
            for (const auto& a : w.attributes())
                if (a.name() == QLatin1String("id"))
                    rid = a.value().toString();
            list.append({w.attributes().value(QLatin1String("name")).toString(), rid});
        }
    }
    return list;
}

QString sheetPath(QuaZip& zip, int index) {
    // The relations say which file each sheet is.
    const auto all = sheets(zip);
    const QString rid = index >= 0 && index < all.size() ? all[index].second : QString();
    const QByteArray rels = readEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
    QXmlStreamReader rr(rels);
    while (!rr.atEnd() && !rid.isEmpty()) {
        if (rr.readNext() == QXmlStreamReader::StartElement && rr.name() == QLatin1String("Relationship") &&
            rr.attributes().value(QLatin1String("Id")) == rid) {
            QString target = rr.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return index == 0 ? QStringLiteral("xl/worksheets/sheet1.xml") : QString();
}

} // namespace

bool looksLikeZip(const QByteArray& head) {
    return head.startsWith("PK\x03\x04");
}

QStringList xlsxSheetNames(QIODevice* device) {
    QuaZip zip(device);
    if (!zip.open(QuaZip::mdUnzip))
        throw notAWorkbook();
    QStringList names;
    for (const auto& s : sheets(zip))
        names << s.first;
    return names;
}

QList<CsvRecord> readXlsx(QIODevice* device, int sheetIndex) {
    QuaZip zip(device);
    if (!zip.open(QuaZip::mdUnzip))
        throw notAWorkbook();
    const QStringList strings = sharedStrings(readEntry(zip, QStringLiteral("xl/sharedStrings.xml")));
    const QString path = sheetPath(zip, sheetIndex);
    const QByteArray sheet = path.isEmpty() ? QByteArray() : readEntry(zip, path);
    if (sheet.isEmpty())
        throw notAWorkbook();

    QList<CsvRecord> rows;
    QXmlStreamReader r(sheet);
    CsvRecord row;
    int col = -1;
    QString type;
    QString value;
    bool inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto name = r.name();
            if (name == QLatin1String("row")) {
                row = CsvRecord{};
                row.line = r.attributes().value(QLatin1String("r")).toInt();
                if (row.line == 0)
                    row.line = rows.isEmpty() ? 1 : rows.last().line + 1;
                col = -1;
            } else if (name == QLatin1String("c")) {
                const auto ref = r.attributes().value(QLatin1String("r"));
                col = ref.isEmpty() ? col + 1 : columnOf(ref);
                type = r.attributes().value(QLatin1String("t")).toString();
                value.clear();
                inCell = true;
            } else if (inCell && (name == QLatin1String("v") || name == QLatin1String("t"))) {
                value += r.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (r.isEndElement()) {
            const auto name = r.name();
            if (name == QLatin1String("c")) {
                inCell = false;
                if (type == QLatin1String("s")) {
                    const int i = value.toInt();
                    value = i >= 0 && i < strings.size() ? strings[i] : QString();
                } else if (type == QLatin1String("b") || type == QLatin1String("e")) {
                    value.clear();
                }
                while (row.cells.size() < col)
                    row.cells << QString();
                if (col >= 0 && col < 16384)
                    row.cells << value;
            } else if (name == QLatin1String("row")) {
                if (!row.cells.isEmpty())
                    rows << row;
            }
        }
    }
    if (r.hasError())
        throw notAWorkbook();
    return rows;
}

} // namespace exchange
