#pragma once

#include "bill.h"

namespace exchange {

// Reads a bill and tells from its content (never from its name) which source wrote it: an Alipay
// bill of either layout, a WeChat Pay bill (.xlsx or .csv), a QIF file, or any other CSV. Throws
// ImportError with a Chinese message when the file is none of these or cannot be read.
Bill readBill(const QString& path);
Bill readBillData(const QByteArray& data);

} // namespace exchange
