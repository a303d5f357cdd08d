/*
 * Streams a workbook into a zip archive as XML text, one part after another. The calls must nest:
 * beginSheet(), then for each row beginRow(), its cells and endRow(), and at the end close(). All
 * XML passes through put() into one buffer, which flush() hands to the archive when it is full or
 * a part ends. A sheet's part stays open until the next beginSheet() or close() ends it. The parts
 * that list the sheets come last, because only then are all names in sheets_ known.
 */
#include "xlsxbook.h"

#include "tablesink.h"

#include <QDate>
#include <QIODevice>

#include <cstring>

namespace exchange {

namespace {

constexpr qsizetype BufferSize = 256 * 1024;

constexpr char Header[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                          "\n";
constexpr char MainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace of the r: prefix and as the stem of the relationship types, such as
// "/worksheet" and "/styles".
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
    // The length test comes first, so the seven characters looked at all lie inside the text.
    return i + 6 < s.size() && s[i + 1] == 'x' && isHex(s[i + 2]) && isHex(s[i + 3]) && isHex(s[i + 4]) &&
           isHex(s[i + 5]) && s[i + 6] == '_';
}

// Puts `s` out as XML character data. Characters XML cannot carry (controls other than tab and
// line feed) are written as the spreadsheet's own _xHHHH_ escapes, so nothing is lost.
template <typename Put> void putEscaped(QByteArrayView s, Put&& put) {
    static constexpr char hex[] = "0123456789ABCDEF";
    qsizetype run = 0; // start of the characters not yet appended
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Unsigned, so that the bytes of multi-byte UTF-8 compare as large values and pass
        // through; as negative chars they would fail the next test and index hex out of bounds.
        const auto c = static_cast<unsigned char>(s[i]);
        // Everything that may need replacing is at or below '>' in ASCII, apart from the
        // underscore, so most text takes this short way.
        if (c > '>' && c != '_')
            continue;
        // Only used for characters below 0x20, which is why the first two digits are fixed: 0x01
        // gives "_x0001_".
        char control[] = {'_', 'x', '0', '0', hex[c >> 4], hex[c & 15], '_', '\0'};
        // A carriage return needs a character reference, since an XML parser turns a raw one into
        // a line feed; it must be tested before the other controls. For an underscore only that
        // one character is replaced: "_x0041_" becomes "_x005F_x0041_". Null means the character
        // stays as it is.
        const char* with = c == '&'    ? "&amp;"
                           : c == '<'  ? "&lt;"
                           : c == '>'  ? "&gt;"
                           : c == '\r' ? "&#13;"
                           : c == '_'  ? (looksEscaped(s, i) ? "_x005F_" : nullptr)
                           : c < 0x20 && c != '\t' && c != '\n' ? control
                                                               : nullptr;
        if (!with)
            continue;
        // Unchanged characters go out as one run ahead of the replacement; the run is empty when
        // two replaced characters are adjacent.
        put(s.sliced(run, i - run));
        put(QByteArrayView(with));
        run = i + 1;
    }
    put(s.sliced(run));
}

QByteArray attributeText(const QString& s) {
    QByteArray out;
    putEscaped(s.toUtf8(), [&](QByteArrayView part) { out.append(part); });
    // Quotes are replaced after the escaping; done earlier, the ampersand of their entity would be
    // escaped again.
    return out.replace('"', "&quot;");
}

// "A", "B", …, "Z", "AA", … for a column counted from 0; `name` holds at least 3 characters.
qsizetype columnName(int column, char* name) {
    char reversed[3];
    int n = 0;
    // There is no zero digit, hence the 1 taken off at each step. Column 27 starts as 28: 27 % 26
    // gives 'B', 27 / 26 leaves 1, which gives 'A', and reversed that reads "AB". Three letters
    // cover every column below MaxColumns.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        reversed[n++] = char('A' + (c - 1) % 26);
    for (int i = 0; i < n; ++i)
        name[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

XlsxBook::XlsxBook(QIODevice* device, const QString& fileName)
    : zip_(device, fileName), buffer_(BufferSize, Qt::Uninitialized) {}

// Does not call close(), so a book given up midway lacks its workbook parts.
XlsxBook::~XlsxBook() = default;

// The filled part of the buffer goes to the archive's thread; a new one takes its place.
void XlsxBook::flush() {
    if (used_ == 0)
        return;
    buffer_.truncate(used_);
    zip_.write(std::move(buffer_));
    // The new buffer must have its full size at once, because put() copies to data() + used_
    // without growing it.
    buffer_ = QByteArray(BufferSize, Qt::Uninitialized);
    used_ = 0;
}

void XlsxBook::put(QByteArrayView part) {
    if (used_ + part.size() > BufferSize) {
        // Flushing first keeps the bytes in order, also when the part is too big for the buffer
        // and goes to the archive directly, as a copy of its own.
        flush();
        if (part.size() > BufferSize)
            return zip_.write(part.toByteArray());
    }
    std::memcpy(buffer_.data() + used_, part.data(), size_t(part.size()));
    used_ += part.size();
}

void XlsxBook::endPart() {
    // Bytes left in the buffer would otherwise land in the next entry of the archive.
    flush();
    zip_.endEntry();
}

void XlsxBook::writePart(const QString& name, const QByteArray& content) {
    // The previous part must have been ended, as a part is written here from beginning to end.
    zip_.beginEntry(name, name);
    put(Header);
    put(content);
    endPart();
}

bool XlsxBook::validSheetName(const QString& name) {
    // An apostrophe is refused at either end but allowed inside. The length counts UTF-16 units,
    // as QString does.
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (const QChar c : name)
        if (QStringView(u"[]:*?/\\").contains(c))
            return false;
    return true;
}

void XlsxBook::beginSheet(const QString& name, const QList<int>& widths) {
    // Names that differ only in case clash: "data" is refused after "Data".
    const bool taken = sheets_.contains(name, Qt::CaseInsensitive);
    if (!validSheetName(name) || taken)
        throw ExportError(QStringLiteral("无法创建工作表“%1”。").arg(name));
    if (!sheets_.isEmpty()) {
        put("</sheetData></worksheet>");
        endPart();
    }
    // The position in this list gives the part's number, so the first sheet is sheet1.xml; close()
    // builds its references from the same positions.
    sheets_ << name;
    zip_.beginEntry(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheets_.size()), name);
    put(Header);
    put("<worksheet xmlns=\"");
    put(MainNs);
    put("\" xmlns:r=\"");
    put(RelNs);
    put("\">");
    // The column widths have to stand before the sheet's data, and an empty list of them is left
    // out altogether. Columns count from 1 here, and a width of 12 is stored as 12.7109375.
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
    // Rows count per sheet, so rowsWritten() speaks of the current sheet only.
    row_ = 0;
}

void XlsxBook::beginRow() {
    // Assertions vanish in a release build; the caller has to begin a new sheet before the limit
    // is reached.
    Q_ASSERT(!sheets_.isEmpty() && row_ < MaxRows);
    ++row_;
    // Converted once per row and then copied into the reference of each of its cells.
    rowRef_.setNum(row_);
    put("<row r=\"");
    put(rowRef_);
    put("\">");
}

// Leaves the cell's start tag open after its last attribute, so that text() can add the type and
// number() can close it directly. Column 1 of row 7 in Style::Money gets the reference "B7" and
// style "2".
void XlsxBook::cellStart(int column, Style style) {
    Q_ASSERT(column >= 0 && column < MaxColumns);
    // The longest start takes 23 characters: 6 for the opening, 3 letters, 7 digits, 5 for the
    // style attribute, its digit and the closing quote.
    char start[32] = "<c r=\"";
    qsizetype n = 6;
    n += columnName(column, start + n);
    std::memcpy(start + n, rowRef_.constData(), size_t(rowRef_.size())); // at most 7 digits
    n += rowRef_.size();
    if (style != Style::None) {
        std::memcpy(start + n, "\" s=\"", 5);
        n += 5;
        // The enum's value is the index into cellXfs in Styles; a single digit is written, so this
        // holds for values up to 9.
        start[n++] = char('0' + int(style));
    }
    start[n++] = '"';
    put(QByteArrayView(start, n));
}

void XlsxBook::text(int column, QByteArrayView utf8, Style style) {
    cellStart(column, style);
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Without the xml:space mark a reader may drop blanks at the ends of the text.
    const bool keepSpace = !utf8.isEmpty() && (space(utf8.front()) || space(utf8.back()));
    put(keepSpace ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>");
    putEscaped(utf8, [this](QByteArrayView part) { put(part); });
    put("</t></is></c>");
}

void XlsxBook::number(int column, QByteArrayView digits, Style style) {
    cellStart(column, style);
    put("><v>");
    // Written without escaping or checking, so the caller must pass plain number text.
    put(digits);
    put("</v></c>");
}

void XlsxBook::endRow() {
    put("</row>");
}

void XlsxBook::close() {
    // A workbook needs at least one sheet, so an empty one is made when none was begun.
    if (sheets_.isEmpty())
        beginSheet(QStringLiteral("Sheet1"), {});
    put("</sheetData></worksheet>");
    endPart();

    QByteArray types = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                       R"(<Default Extension="xml" ContentType="application/xml"/>)"
                       R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                       R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)";
    QByteArray book = QByteArray("<workbook xmlns=\"") + MainNs + "\" xmlns:r=\"" + RelNs +
                      "\"><bookViews><workbookView/></bookViews><sheets>";
    QByteArray rels = QByteArray("<Relationships xmlns=\"") + PackageRelNs + "\">";
    // Each sheet needs three matching entries: the second has sheetId 2, relation rId2 and the
    // file sheet2.xml.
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
    // The styles take the first id after the sheets, rId3 with two sheets, so it cannot collide
    // with theirs.
    rels += "<Relationship Id=\"rId" + QByteArray::number(sheets_.size() + 1) + "\" Type=\"" + RelNs +
            "/styles\" Target=\"styles.xml\"/></Relationships>";
    const QByteArray root = QByteArray("<Relationships xmlns=\"") + PackageRelNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                            RelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

    writePart(QStringLiteral("[Content_Types].xml"), types);
    writePart(QStringLiteral("_rels/.rels"), root);
    writePart(QStringLiteral("xl/workbook.xml"), book);
    writePart(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    writePart(QStringLiteral("xl/styles.xml"), Styles);
    // Comes after the last part; nothing may be written to the book afterwards.
    zip_.finish();
}

bool XlsxBook::daySerial(const QDate& day, qint64& serial) {
    if (!day.isValid() || day.year() < 1900)
        return false;
    // Counting from 1899-12-30 fits from 1900-03-01 on, which is 61. Earlier days come out one too
    // high: 1900-01-01 gives 2 and is lowered to 1, 1900-02-28 gives 60 and becomes 59, so 60 is
    // left unused.
    serial = QDate(1899, 12, 30).daysTo(day);
    if (serial < 61) // the spreadsheet counts a 29 February 1900 that never was
        --serial;
    return true;
}

} // namespace exchange
