#include "xlsxbook.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QDate>
#include <QIODevice>

#include <cstring>

namespace exchange {

namespace {

// Deflate's fastest level: a sheet of a million rows is mostly the same few tags, which it still
// packs to about a tenth, at a fraction of the default level's time.
constexpr int CompressionLevel = 1;
constexpr qsizetype BufferSize = 256 * 1024;
// Without zip64, which some spreadsheet programs warn about, a part holds at most 4 GiB.
constexpr qint64 EntryLimit = 0xFFFF'FFFFLL;

constexpr char Header[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                          "\n";
constexpr char MainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char RelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char PackageRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";

// The cell styles, in the order of XlsxBook::Style.
constexpr char Styles[] =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/>)"
    R"(<numFmt numFmtId="165" formatCode="yyyy\-mm\-dd\ hh:mm:ss"/></numFmts>)"
    R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>)"
    R"(<font><b/><sz val="11"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"
    R"(<xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "_x0041_" in a cell reads as "A"; a text that looks like it keeps its underscore escaped.
bool looksEscaped(QByteArrayView s, qsizetype i) {
    return i + 6 < s.size() && s[i + 1] == 'x' && isHex(s[i + 2]) && isHex(s[i + 3]) && isHex(s[i + 4]) &&
           isHex(s[i + 5]) && s[i + 6] == '_';
}

// Puts `s` out as XML character data. Characters XML cannot carry (controls other than tab and
// line feed) are written as the spreadsheet's own _xHHHH_ escapes, so nothing is lost.
template <typename Put> void putEscaped(QByteArrayView s, Put&& put) {
    static constexpr char hex[] = "0123456789ABCDEF";
    qsizetype run = 0; // start of the characters not yet appended
    for (qsizetype i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c > '>' && c != '_')
            continue;
        char control[] = {'_', 'x', '0', '0', hex[c >> 4], hex[c & 15], '_', '\0'};
        const char* with = c == '&'    ? "&amp;"
                           : c == '<'  ? "&lt;"
                           : c == '>'  ? "&gt;"
                           : c == '\r' ? "&#13;"
                           : c == '_'  ? (looksEscaped(s, i) ? "_x005F_" : nullptr)
                           : c < 0x20 && c != '\t' && c != '\n' ? control
                                                               : nullptr;
        if (!with)
            continue;
        put(s.sliced(run, i - run));
        put(QByteArrayView(with));
        run = i + 1;
    }
    put(s.sliced(run));
}

QByteArray attributeText(const QString& s) {
    QByteArray out;
    putEscaped(s.toUtf8(), [&](QByteArrayView part) { out.append(part); });
    return out.replace('"', "&quot;");
}

// "A", "B", …, "Z", "AA", … for a column counted from 0; `name` holds at least 3 characters.
qsizetype columnName(int column, char* name) {
    char reversed[3];
    int n = 0;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        reversed[n++] = char('A' + (c - 1) % 26);
    for (int i = 0; i < n; ++i)
        name[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

// What the file said when it refused a write, else the archive library's code.
ExportError XlsxBook::cannotWrite(int zipError) const {
    const QString reason = device_->errorString();
    return ExportError(QStringLiteral("无法写入文件“%1”：%2")
                           .arg(fileName_, reason.isEmpty() || reason == QLatin1String("Unknown error")
                                               ? QStringLiteral("压缩库错误 %1").arg(zipError)
                                               : reason));
}

XlsxBook::XlsxBook(QIODevice* device, const QString& fileName)
    : device_(device), fileName_(fileName), zip_(std::make_unique<QuaZip>(device)) {
    zip_->setAutoClose(false); // the device belongs to the caller, who checks that it was written
    if (!zip_->open(QuaZip::mdCreate))
        throw cannotWrite(zip_->getZipError());
    buffer_.resize(BufferSize);
}

XlsxBook::~XlsxBook() {
    entry_.reset();
    zip_->close();
}

void XlsxBook::openEntry(const QString& name) {
    entry_ = std::make_unique<QuaZipFile>(zip_.get());
    QuaZipNewInfo info(name);
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (!entry_->open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, CompressionLevel))
        throw cannotWrite(entry_->getZipError());
    entrySize_ = 0;
}

void XlsxBook::send(const char* data, qsizetype size) {
    entrySize_ += size;
    if (entrySize_ > EntryLimit)
        throw ExportError(QStringLiteral("工作表“%1”太大，超过 Excel 文件一个部分的 4 GB 上限，无法写入。")
                              .arg(sheets_.isEmpty() ? QString() : sheets_.last()));
    if (entry_->write(data, size) != size)
        throw cannotWrite(entry_->getZipError());
}

void XlsxBook::flush() {
    send(buffer_.constData(), used_);
    used_ = 0;
}

void XlsxBook::put(QByteArrayView part) {
    if (used_ + part.size() > BufferSize) {
        flush();
        if (part.size() > BufferSize)
            return send(part.data(), part.size());
    }
    std::memcpy(buffer_.data() + used_, part.data(), size_t(part.size()));
    used_ += part.size();
}

void XlsxBook::closeEntry() {
    flush();
    entry_->close();
    if (entry_->getZipError() != ZIP_OK)
        throw cannotWrite(entry_->getZipError());
    entry_.reset();
}

void XlsxBook::writeEntry(const QString& name, const QByteArray& content) {
    openEntry(name);
    put(Header);
    put(content);
    closeEntry();
}

bool XlsxBook::validSheetName(const QString& name) {
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (const QChar c : name)
        if (QStringView(u"[]:*?/\\").contains(c))
            return false;
    return true;
}

void XlsxBook::beginSheet(const QString& name, const QList<int>& widths) {
    const bool taken = sheets_.contains(name, Qt::CaseInsensitive);
    if (!validSheetName(name) || taken)
        throw ExportError(QStringLiteral("无法创建工作表“%1”。").arg(name));
    if (entry_) {
        put("</sheetData></worksheet>");
        closeEntry();
    }
    sheets_ << name;
    openEntry(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheets_.size()));
    put(Header);
    put("<worksheet xmlns=\"");
    put(MainNs);
    put("\" xmlns:r=\"");
    put(RelNs);
    put("\">");
    if (!widths.isEmpty()) {
        put("<cols>");
        for (int c = 0; c < widths.size(); ++c) {
            // as spreadsheet programs store a width of so many characters of the default font
            const QByteArray n = QByteArray::number(c + 1);
            put("<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + QByteArray::number(widths[c]) +
                  ".7109375\" customWidth=\"1\"/>");
        }
        put("</cols>");
    }
    put("<sheetData>");
    row_ = 0;
}

void XlsxBook::beginRow() {
    Q_ASSERT(entry_ && row_ < MaxRows);
    ++row_;
    rowRef_.setNum(row_);
    put("<row r=\"");
    put(rowRef_);
    put("\">");
}

void XlsxBook::cellStart(int column, Style style) {
    Q_ASSERT(column >= 0 && column < MaxColumns);
    char start[32] = "<c r=\"";
    qsizetype n = 6;
    n += columnName(column, start + n);
    std::memcpy(start + n, rowRef_.constData(), size_t(rowRef_.size())); // at most 7 digits
    n += rowRef_.size();
    if (style != Style::None) {
        std::memcpy(start + n, "\" s=\"", 5);
        n += 5;
        start[n++] = char('0' + int(style));
    }
    start[n++] = '"';
    put(QByteArrayView(start, n));
}

void XlsxBook::text(int column, QByteArrayView utf8, Style style) {
    cellStart(column, style);
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const bool keepSpace = !utf8.isEmpty() && (space(utf8.front()) || space(utf8.back()));
    put(keepSpace ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>");
    putEscaped(utf8, [this](QByteArrayView part) { put(part); });
    put("</t></is></c>");
}

void XlsxBook::number(int column, QByteArrayView digits, Style style) {
    cellStart(column, style);
    put("><v>");
    put(digits);
    put("</v></c>");
}

void XlsxBook::endRow() {
    put("</row>");
}

void XlsxBook::close() {
    if (sheets_.isEmpty())
        beginSheet(QStringLiteral("Sheet1"), {});
    put("</sheetData></worksheet>");
    closeEntry();

    QByteArray types = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                       R"(<Default Extension="xml" ContentType="application/xml"/>)"
                       R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                       R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)";
    QByteArray book = QByteArray("<workbook xmlns=\"") + MainNs + "\" xmlns:r=\"" + RelNs +
                      "\"><bookViews><workbookView/></bookViews><sheets>";
    QByteArray rels = QByteArray("<Relationships xmlns=\"") + PackageRelNs + "\">";
    for (int i = 1; i <= sheets_.size(); ++i) {
        const QByteArray n = QByteArray::number(i);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        book += "<sheet name=\"" + attributeText(sheets_[i - 1]) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelNs + "/worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
    }
    types += "</Types>";
    book += "</sheets></workbook>";
    rels += "<Relationship Id=\"rId" + QByteArray::number(sheets_.size() + 1) + "\" Type=\"" + RelNs +
            "/styles\" Target=\"styles.xml\"/></Relationships>";
    const QByteArray root = QByteArray("<Relationships xmlns=\"") + PackageRelNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                            RelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

    writeEntry(QStringLiteral("[Content_Types].xml"), types);
    writeEntry(QStringLiteral("_rels/.rels"), root);
    writeEntry(QStringLiteral("xl/workbook.xml"), book);
    writeEntry(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    writeEntry(QStringLiteral("xl/styles.xml"), Styles);
    zip_->close();
    if (zip_->getZipError() != ZIP_OK)
        throw cannotWrite(zip_->getZipError());
}

bool XlsxBook::daySerial(const QDate& day, qint64& serial) {
    if (!day.isValid() || day.year() < 1900)
        return false;
    serial = QDate(1899, 12, 30).daysTo(day);
    if (serial < 61) // the spreadsheet counts a 29 February 1900 that never was
        --serial;
    return true;
}

} // namespace exchange
