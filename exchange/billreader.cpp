/*
 * Recognises a bill by its bytes in a fixed order: a zip is read as a payment workbook, while
 * other data is decoded and tried as QIF, then as a payment bill, then as a general CSV. The
 * narrow formats come first because the CSV reader is the fallback for whatever they did not
 * claim. readBill opens the file and passes its bytes to readBillData, and content that nothing
 * recognises ends in a thrown ImportError.
 */
#include "billreader.h"

#include "trust/safefile.h"

#include "csvreader.h"
#include "genericcsv.h"
#include "paymentbill.h"
#include "qif.h"
#include "textdecode.h"
#include "xlsxreader.h"

#include <QBuffer>
#include <QFile>
#include <utility>

namespace exchange {

namespace {
ImportError unknownFile() {
    return ImportError(QStringLiteral("无法识别此文件：它不是支付宝或微信支付账单，也不是 CSV 或 QIF 文件。"));
}
} // namespace

Bill readBillData(QByteArray data, const Progress& progress) {
    if (looksLikeZip(data)) {
        // The buffer points at data instead of copying it, so data must stay unchanged until
        // readXlsx returns.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QList<CsvRecord> rows = readXlsx(&buffer);
        const auto header = findPaymentHeader(rows);
        if (!header)
            throw ImportError(QStringLiteral(
                "这个 Excel 文件不是微信支付账单：找不到“交易时间、交易类型、交易对方、金额(元)”等列。"));
        return readPaymentBill(rows, *header);
    }
    // Zip files have been dealt with above, so a zero byte here means the content is not plain
    // text.
    if (data.contains('\0'))
        throw unknownFile();
    const QString text = decodeText(std::exchange(data, QByteArray()));
    if (text.trimmed().isEmpty())
        throw ImportError(QStringLiteral("文件是空的。"));
    if (looksLikeQif(text))
        return readQif(text);
    {
        // A payment-app bill is read in one pass, row by row, without a table of all its cells.
        CsvScanner scan(text, QLatin1Char(','));
        CsvRecord record;
        // The limit is tested before the scan, so no record beyond it is read. Without a header,
        // the generic reader below starts again from the beginning of text.
        for (int i = 0; i < PaymentPreambleLimit && scan.next(record); ++i) {
            const auto layout = paymentLayoutOf(record.cells);
            if (!layout)
                continue;
            PaymentBillReader reader(record.cells, *layout);
            for (int rows = 0; scan.next(record); ++rows) {
                reader.add(record);
                if (rows % 1000 == 0)
                    reportProgress(progress, scan.position(), scan.size());
            }
            return reader.finish();
        }
    }
    const QChar delimiter = guessDelimiter(text);
    std::optional<Bill> table = readGenericCsv(text, delimiter, progress);
    if (!table)
        throw unknownFile();
    return std::move(*table);
}

Bill readBill(const QString& path, const Progress& progress) {
    QFile f;
    if (const QString problem = trust::files::openRegular(f, path); !problem.isEmpty())
        throw ImportError(problem);
    return readBillData(f.readAll(), progress);
}

} // namespace exchange
