#include "tablesink.h"

#include "exportfiles.h"
#include "xlsxwriterlib.h"

#include "store/day.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace exchange {

namespace {

QString pathForSheet(const QString& path, const QString& sheet, int index) {
    if (index == 0)
        return path;
    const QFileInfo fi(path);
    return fi.dir().filePath(QStringLiteral("%1-%2.%3").arg(fi.completeBaseName(), sheet, fi.suffix()));
}

class CsvSink : public TableSink {
public:
    explicit CsvSink(QString path) : path_(std::move(path)) {}

    void beginSheet(const QString& name, const QList<ExportColumn>& columns) override {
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
        if (buffer_.size() > (1 << 20))
            flush();
    }
    void flush() {
        if (file_->write(buffer_) != buffer_.size())
            throw ExportError(QStringLiteral("无法写入文件“%1”：%2").arg(target_, file_->errorString()));
        buffer_.clear();
    }

    QString path_;
    ExportFiles files_;
    QFile* file_ = nullptr;
    QString target_;
    QByteArray buffer_;
    int sheets_ = 0;
};

class XlsxSink : public TableSink {
public:
    explicit XlsxSink(const QString& path) : lib_(xlsxWriter()), path_(path), tmpPath_(files_.addNamedFile(path)) {
        // Constant memory: rows go to disk as they come, so a book of a million rows fits.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        tmpDir_ = QDir::tempPath().toLocal8Bit();
        options.tmpdir = tmpDir_.data();
        const QByteArray local = QFile::encodeName(tmpPath_);
        book_ = lib_.workbookNewOpt(local.constData(), &options);
        if (!book_)
            throw ExportError(QStringLiteral("无法创建文件“%1”。").arg(path));
        money_ = lib_.addFormat(book_);
        lib_.setNumFormat(money_, "0.00");
        day_ = lib_.addFormat(book_);
        lib_.setNumFormat(day_, "yyyy-mm-dd");
        title_ = lib_.addFormat(book_);
        lib_.setBold(title_);
    }
    ~XlsxSink() override {
        if (book_)
            lib_.close(book_); // frees the workbook; files_ then removes what it wrote
    }

    void beginSheet(const QString& name, const QList<ExportColumn>& columns) override {
        const QByteArray n = name.left(31).toUtf8();
        sheet_ = lib_.addWorksheet(book_, n.constData());
        if (!sheet_)
            throw ExportError(QStringLiteral("无法创建工作表“%1”。").arg(name));
        // Rows go to the sheet's temporary file a few dozen bytes at a time; a large buffer saves
        // a system call for each few rows. Nothing has been written to the file yet.
        if (sheet_->optimize_tmpfile)
            std::setvbuf(sheet_->optimize_tmpfile, nullptr, _IOFBF, 1 << 20);
        columns_ = columns;
        row_ = 0;
        for (int c = 0; c < columns.size(); ++c) {
            lib_.setColumn(sheet_, c, c, columns[c].width, nullptr);
            const QByteArray t = columns[c].title.toUtf8();
            lib_.writeString(sheet_, 0, c, t.constData(), title_);
        }
        ++row_;
    }

    void addRow(const QList<Cell>& cells) override {
        for (int c = 0; c < cells.size(); ++c) {
            const Cell& cell = cells[c];
            if (cell.null)
                continue;
            switch (cell.type) {
            case CellType::Text:
                if (!cell.utf8.isEmpty())
                    lib_.writeString(sheet_, row_, c, cell.utf8.constData(), nullptr);
                break;
            case CellType::Integer:
                lib_.writeNumber(sheet_, row_, c, double(cell.integer), nullptr);
                break;
            case CellType::Money:
                // The sheet stores numbers as binary floating point; the exact amount becomes one only here.
                lib_.writeNumber(sheet_, row_, c, double(cell.money.units()) / store::Money::Scale, money_);
                break;
            case CellType::Day: {
                lxw_datetime dt{cell.day.year(), cell.day.month(), cell.day.day(), 0, 0, 0.0};
                lib_.writeDatetime(sheet_, row_, c, &dt, day_);
                break;
            }
            }
        }
        ++row_;
    }

    void finish() override {
        const lxw_error err = lib_.close(book_);
        book_ = nullptr;
        if (err != LXW_NO_ERROR)
            throw ExportError(QStringLiteral("无法写入文件“%1”：%2").arg(path_, QString::fromUtf8(lib_.strerror(err))));
        files_.commit();
    }

private:
    const XlsxWriterLib& lib_;
    QString path_;
    ExportFiles files_;
    QString tmpPath_;
    QByteArray tmpDir_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* money_ = nullptr;
    lxw_format* day_ = nullptr;
    lxw_format* title_ = nullptr;
    QList<ExportColumn> columns_;
    lxw_row_t row_ = 0;
};

} // namespace

QString csvAmount(store::Money m) {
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
    QByteArray quoted = utf8;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

bool isXlsxPath(const QString& path) {
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

std::unique_ptr<TableSink> openSink(const QString& path) {
    if (isXlsxPath(path))
        return std::make_unique<XlsxSink>(path);
    return std::make_unique<CsvSink>(path);
}

} // namespace exchange
