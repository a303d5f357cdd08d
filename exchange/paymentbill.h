#pragma once

#include "bill.h"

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
std::optional<HeaderAt> findPaymentHeader(const QList<CsvRecord>& records);

// Reads the rows after the header into a bill.
Bill readPaymentBill(const QList<CsvRecord>& records, HeaderAt header);

} // namespace exchange
