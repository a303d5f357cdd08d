/*
 * Writes exported tables as CSV files or as one workbook, behind an interface whose implementation
 * is picked by the path's ending. The caller begins a sheet, adds its rows and ends with finish();
 * a row needs a sheet begun before it. Both sinks write into an ExportFiles set and commit it only
 * after their last bytes went out without an exception. The CSV sink gathers cells in a byte
 * buffer, while the workbook sink hands them to XlsxBook and splits long tables.
 */
#include "tablesink.h"

#include "exportfiles.h"
#include "xlsxbook.h"

#include "store/day.h"
#include "store/decimaltext.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

namespace exchange {

namespace {

QString pathForSheet(const QString& path, const QString& sheet, int index) {
    // The first table takes the path as given; for "账目.csv" a later sheet "支出" goes to "账目-支出.csv"
    // in the same folder.
    if (index == 0)
        return path;
    const QFileInfo fi(path);
    return fi.dir().filePath(QStringLiteral("%1-%2.%3").arg(fi.completeBaseName(), sheet, fi.suffix()));
}

class CsvSink : public TableSink {
public:
    explicit CsvSink(QString path) : path_(std::move(path)) {}

    void beginSheet(const QString& name, const QList<ExportColumn>& columns) override {
        // What is left in the buffer belongs to the previous table, so it must go out before file_
        // points at the next file.
        if (file_)
            flush();
        target_ = pathForSheet(path_, name, sheets_++);
        file_ = &files_.addFile(target_);
        buffer_ += "\xEF\xBB\xBF"; // so spreadsheet programs read the Chinese as UTF-8
        for (int c = 0; c < columns.size(); ++c) {
            if (c > 0)
                buffer_ += ',';
            buffer_ += csvCell(columns[c].title.toUtf8());
        }
        endLine();
    }

    void addRow(const QList<Cell>& cells) override {
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0)
                buffer_ += ',';
            const Cell& c = cells[i];
            // The comma is already written, so a null cell still holds its column: 5, null, 7
            // becomes "5,,7".
            if (c.null)
                continue;
            switch (c.type) {
            case CellType::Text:
                buffer_ += csvCell(c.utf8);
                break;
            case CellType::Integer:
                buffer_ += QByteArray::number(c.integer);
                break;
            case CellType::Money:
                buffer_ += csvAmount(c.money).toLatin1();
                break;
            case CellType::Day:
                buffer_ += store::dayText(c.day).toLatin1();
                break;
            }
        }
        endLine();
    }

    // Every table's file replaces its old one only now, all together.
    void finish() override {
        if (file_)
            flush();
        files_.commit();
        file_ = nullptr;
    }

private:
    void endLine() {
        buffer_ += "\r\n";
        // Checked at row ends only, so the buffer passes 1 MiB by at most one row before it is
        // written.
        if (buffer_.size() > (1 << 20))
            flush();
    }
    void flush() {
        // A failed write (-1) and a short one both differ from the buffer's size and stop the
        // export before commit().
        if (file_->write(buffer_) != buffer_.size())
            throw ExportError(QStringLiteral("无法写入文件“%1”：%2").arg(target_, file_->errorString()));
        buffer_.clear();
    }

    QString path_;
    ExportFiles files_;
    // Borrowed from files_, which owns the file; null until the first beginSheet() and again after
    // finish().
    QFile* file_ = nullptr;
    QString target_;
    QByteArray buffer_;
    int sheets_ = 0;
};

// numbers written on every row of a workbook, without an allocation each
using NumberText = store::DecimalText<char>;

constexpr int MoneyDecimals = 4;
// Ties the decimals to the unit: 125000 units with four decimals are 12.5. Changing Scale alone
// must not compile.
static_assert(store::Money::Scale == 10'000);

class XlsxSink : public TableSink {
public:
    // One row of the spreadsheet's limit is kept for the titles, so at most 1,048,575 data rows go
    // on a sheet.
    XlsxSink(const QString& path, int sheetRows)
        : sheetRows_(std::min(sheetRows, XlsxBook::MaxRows - 1)), book_(&files_.addFile(path), path) {}

    void beginSheet(const QString& name, const QList<ExportColumn>& columns) override {
        name_ = name;
        columns_ = columns;
        part_ = 1;
        startPart(name.left(31));
    }

    void addRow(const QList<Cell>& cells) override {
        // a table longer than a sheet goes on in "支出 (2)", "支出 (3)", …
        if (book_.rowsWritten() > sheetRows_) { // the titles' row counts too
            // With sheetRows_ at 3, titles and three rows make 4, so the fourth data row opens
            // part 2. Its suffix " (2)" takes 4 of the 31 characters allowed, leaving 27 for the
            // name.
            const QString more = QStringLiteral(" (%1)").arg(++part_);
            startPart(name_.left(31 - more.size()) + more);
        }
        book_.beginRow();
        for (int c = 0; c < cells.size(); ++c) {
            const Cell& cell = cells[c];
            if (cell.null)
                continue;
            switch (cell.type) {
            case CellType::Text:
                if (!cell.utf8.isEmpty())
                    book_.text(c, cell.utf8);
                break;
            case CellType::Integer:
                book_.number(c, NumberText(cell.integer).view());
                break;
            case CellType::Money:
                book_.number(c, NumberText(cell.money.units(), MoneyDecimals, true).view(), XlsxBook::Style::Money);
                break;
            case CellType::Day:
                if (qint64 serial = 0; XlsxBook::daySerial(cell.day, serial))
                    book_.number(c, NumberText(serial).view(), XlsxBook::Style::Day);
                else // before 1900 a spreadsheet has no day for it: kept as its text
                    book_.text(c, store::dayText(cell.day).toLatin1());
                break;
            }
        }
        book_.endRow();
    }

    void finish() override {
        // close() still writes the workbook's last parts into the file, so it has to come before
        // commit().
        book_.close();
        files_.commit();
    }

private:
    void startPart(const QString& sheet) {
        QList<int> widths;
        for (const ExportColumn& c : std::as_const(columns_))
            widths << c.width;
        book_.beginSheet(sheet, widths);
        book_.beginRow();
        for (int c = 0; c < columns_.size(); ++c)
            book_.text(c, columns_[c].title.toUtf8(), XlsxBook::Style::Title);
        book_.endRow();
    }

    const int sheetRows_;
    ExportFiles files_; // before the book: the book writes into one of its files
    XlsxBook book_;
    QString name_;
    // Kept so that each continuation sheet can repeat the titles and widths.
    QList<ExportColumn> columns_;
    int part_ = 1;
};

} // namespace

QString csvAmount(store::Money m) {
    // Sign and digits are split because the whole part of -50 cents is 0 and would lose the minus;
    // this gives "-0.50". An amount that rounds to zero gets no sign.
    const qint64 cents = m.roundedCents();
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const qint64 part = (cents < 0 ? -cents : cents) % 100;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(part, 2, 10, QLatin1Char('0'));
}

QByteArray csvCell(const QByteArray& utf8) {
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    // Quotes inside are doubled before the outer pair is added: a"b,c becomes "a""b,c".
    QByteArray quoted = utf8;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

bool isXlsxPath(const QString& path) {
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

std::unique_ptr<TableSink> openSink(const QString& path, int sheetRows) {
    // sheetRows matters to the workbook alone; a CSV table is not split.
    if (isXlsxPath(path))
        return std::make_unique<XlsxSink>(path, sheetRows);
    return std::make_unique<CsvSink>(path);
}

} // namespace exchange
