#pragma once

#include "bill.h"

#include <functional>

namespace exchange {

// Asked now and then during a long step (reading a bill, planning, writing, exporting) with how
// far it has come; returning false cancels the step.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Thrown when the user cancels; nothing has been written.
class ImportCancelled : public ImportError {
public:
    ImportCancelled() : ImportError(QStringLiteral("导入已取消，数据库没有任何改动。")) {}
};

// Asks `progress` when there is one; throws ImportCancelled when it says to stop.
inline void reportProgress(const Progress& progress, qint64 done, qint64 total) {
    if (progress && !progress(done, total))
        throw ImportCancelled();
}

} // namespace exchange
