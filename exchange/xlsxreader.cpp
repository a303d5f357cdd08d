#include "xlsxreader.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QXmlStreamReader>
#include <optional>

namespace exchange {

namespace {

ImportError notAWorkbook() {
    return ImportError(QStringLiteral("文件不是有效的 Excel 工作簿（.xlsx），无法读取。"));
}

// Bounds of what a bill's workbook may unpack to: a crafted file must not make the reader pad or
// hold more than this, whatever its headers claim.
constexpr qint64 EntryLimit = 256LL << 20;  // uncompressed bytes of one part of the workbook
constexpr qint64 CellLimit = 10'000'000;    // cells of a sheet, the empty ones it pads included
constexpr int ColumnLimit = 16384;          // XFD, the last column a sheet can have
constexpr int RowLimit = 1'048'576;

ImportError tooLarge() {
    return ImportError(QStringLiteral("这个 Excel 文件太大或已损坏（解压后超过 256 MB 或单元格过多），无法读取。"));
}

// A spreadsheet writes characters XML cannot carry as "_xHHHH_" (and an underscore that would look
// like one as "_x005F_"); a cell's text reads back as it was typed.
QString unescapeCellText(QString text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            const ushort code = QStringView(text).sliced(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
            }
        }
        if (!ok)
            out += text[i];
    }
    return out;
}

// One part of the archive read as XML a piece at a time, never more than EntryLimit bytes of it.
class EntryStream {
public:
    EntryStream(QuaZip& zip, const QString& name) : file_(&zip) {
        found_ = zip.setCurrentFile(name);
        if (!found_)
            return;
        QuaZipFileInfo64 info;
        if (zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(EntryLimit))
            throw tooLarge();
        if (!file_.open(QIODevice::ReadOnly))
            throw notAWorkbook();
    }
    bool found() const { return found_; }
    QXmlStreamReader& xml() { return xml_; }
    // The next token; Invalid at the end of a broken part, EndDocument at the end of a whole one.
    QXmlStreamReader::TokenType next() {
        for (;;) {
            const auto t = xml_.readNext();
            if (t != QXmlStreamReader::Invalid || xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return t;
            const QByteArray chunk = file_.read(64 * 1024);
            if (chunk.isEmpty())
                return t;
            read_ += chunk.size();
            if (read_ > EntryLimit)
                throw tooLarge();
            xml_.addData(chunk);
        }
    }
    // Runs to the end; throws unless the part was whole.
    bool more() {
        const auto t = next();
        if (t == QXmlStreamReader::Invalid)
            throw notAWorkbook();
        return t != QXmlStreamReader::EndDocument;
    }

private:
    QuaZipFile file_;
    QXmlStreamReader xml_;
    qint64 read_ = 0;
    bool found_ = false;
};

QStringList sharedStrings(QuaZip& zip) {
    QStringList strings;
    EntryStream in(zip, QStringLiteral("xl/sharedStrings.xml"));
    if (!in.found()) // a workbook with inline strings only has none
        return strings;
    QXmlStreamReader& r = in.xml();
    QString current;
    bool inSi = false, inPhonetic = false, inText = false;
    qint64 chars = 0;
    while (in.more()) {
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (r.name() == QLatin1String("rPh")) {
                inPhonetic = true; // reading aids, not part of the text
            } else if (inSi && !inPhonetic && r.name() == QLatin1String("t")) {
                inText = true;
            }
        } else if (r.isCharacters() && inText) {
            current += r.text();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("si")) {
                chars += current.size() + 1;
                if (strings.size() >= CellLimit || chars > EntryLimit)
                    throw tooLarge();
                strings << unescapeCellText(current);
                inSi = false;
            } else if (r.name() == QLatin1String("rPh")) {
                inPhonetic = false;
            } else if (r.name() == QLatin1String("t")) {
                inText = false;
            }
        }
    }
    return strings;
}

// A small part of the workbook (its list of sheets and their relations) whole.
QByteArray readSmallEntry(QuaZip& zip, const QString& name) {
    constexpr qint64 Limit = 16 << 20;
    if (!zip.setCurrentFile(name))
        return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        throw notAWorkbook();
    const QByteArray data = f.read(Limit + 1);
    if (data.size() > Limit)
        throw tooLarge();
    return data;
}

// "C12" → column 2 and row 12 (0-based column); nothing for a reference past the sheet's bounds.
std::optional<int> columnOf(QStringView ref) {
    qint64 col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i] >= QLatin1Char('A') && ref[i] <= QLatin1Char('Z'); ++i) {
        col = col * 26 + (ref[i].unicode() - 'A' + 1);
        if (col > ColumnLimit)
            return std::nullopt;
    }
    return int(col - 1);
}

// The workbook's sheets in order: name and relation id.
QList<std::pair<QString, QString>> sheets(QuaZip& zip) {
    QList<std::pair<QString, QString>> list;
    QXmlStreamReader w(readSmallEntry(zip, QStringLiteral("xl/workbook.xml")));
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
    const QByteArray rels = readSmallEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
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
    const QStringList strings = sharedStrings(zip);
    const QString path = sheetPath(zip, sheetIndex);
    if (path.isEmpty())
        throw notAWorkbook();
    EntryStream in(zip, path);
    if (!in.found())
        throw notAWorkbook();

    QList<CsvRecord> rows;
    QXmlStreamReader& r = in.xml();
    CsvRecord row;
    int col = -1;
    QString type;
    QString value;
    bool inCell = false, inValue = false;
    qint64 cells = 0;
    while (in.more()) {
        if (r.isStartElement()) {
            const auto name = r.name();
            if (name == QLatin1String("row")) {
                row = CsvRecord{};
                row.line = r.attributes().value(QLatin1String("r")).toInt();
                if (row.line == 0)
                    row.line = rows.isEmpty() ? 1 : rows.last().line + 1;
                if (row.line < 0 || row.line > RowLimit)
                    throw tooLarge();
                col = -1;
            } else if (name == QLatin1String("c")) {
                const auto ref = r.attributes().value(QLatin1String("r"));
                const std::optional<int> at = ref.isEmpty() ? std::optional<int>(col + 1) : columnOf(ref);
                if (!at || *at >= ColumnLimit)
                    throw tooLarge();
                col = *at;
                type = r.attributes().value(QLatin1String("t")).toString();
                value.clear();
                inCell = true;
            } else if (inCell && (name == QLatin1String("v") || name == QLatin1String("t"))) {
                inValue = true;
            }
        } else if (r.isCharacters() && inValue) {
            value += r.text();
            if (value.size() > EntryLimit / 2)
                throw tooLarge();
        } else if (r.isEndElement()) {
            const auto name = r.name();
            if (name == QLatin1String("v") || name == QLatin1String("t")) {
                inValue = false;
            } else if (name == QLatin1String("c")) {
                inCell = false;
                if (type == QLatin1String("s")) {
                    const int i = value.toInt();
                    value = i >= 0 && i < strings.size() ? strings[i] : QString();
                } else if (type == QLatin1String("b") || type == QLatin1String("e")) {
                    value.clear();
                } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
                    value = unescapeCellText(value);
                }
                // the cells this one pads count against the bound before any is made
                cells += std::max<qint64>(1, col + 1 - row.cells.size());
                if (cells > CellLimit)
                    throw tooLarge();
                while (row.cells.size() < col)
                    row.cells << QString();
                if (col >= row.cells.size())
                    row.cells << value;
            } else if (name == QLatin1String("row")) {
                if (!row.cells.isEmpty())
                    rows << row;
            }
        }
    }
    return rows;
}

} // namespace exchange
