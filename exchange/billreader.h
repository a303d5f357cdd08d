#pragma once

#include "bill.h"
#include "progress.h"

namespace exchange {

// Reads a bill and tells from its content (never from its name) which source wrote it: an Alipay
// bill of either layout, a WeChat Pay bill (.xlsx or .csv), a QIF file, or any other CSV. Throws
// ImportError with a Chinese message when the file is none of these or cannot be read, and
// ImportCancelled when `progress` cancels the reading of a long bill.
Bill readBill(const QString& path, const Progress& progress = {});
Bill readBillData(QByteArray data, const Progress& progress = {});

} // namespace exchange
