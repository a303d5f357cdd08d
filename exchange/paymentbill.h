#pragma once

#include "bill.h"

#include <QSet>

namespace exchange {

// The payment-app layouts: new and old Alipay bills and WeChat Pay bills (.csv or .xlsx). Each is
// known by its header row; what stands before it (the app's preamble) and the notes after the rows
// are left out.
enum class PaymentLayout { AlipayNew, AlipayOld, WeChat };

// Finds a payment-app header among the records: the layout and the header's index.
struct HeaderAt {
    PaymentLayout layout;
    int index;
};
// The preamble before the header is a few dozen lines at most.
inline constexpr int PaymentPreambleLimit = 80;
std::optional<HeaderAt> findPaymentHeader(const QList<CsvRecord>& records);
// The layout whose header these cells are.
std::optional<PaymentLayout> paymentLayoutOf(const QStringList& cells);

// Reads the rows after a header, one at a time, into a bill.
class PaymentBillReader {
public:
    PaymentBillReader(const QStringList& header, PaymentLayout layout);
    void add(const CsvRecord& row);
    Bill finish(); // the notes after the rows are left out

private:
    void addBroken(const CsvRecord& rec);
    // A text many lines repeat (the payment method, the app's category), held once.
    QString shared(const QString& text);

    PaymentLayout layout_;
    int lastLine_ = 0;
    Bill bill_;
    QList<CsvRecord> shortLines_; // since the last full row
    QSet<QString> texts_;
    QList<int> dayCols_;          // first non-empty of these
    int kindCol_, amountCol_, partyCol_, noteCol_, remarkCol_, methodCol_, statusCol_, refCol_, categoryCol_;
    int needed_ = 0;
};

// Reads the rows after the header into a bill.
Bill readPaymentBill(const QList<CsvRecord>& records, HeaderAt header);

} // namespace exchange
