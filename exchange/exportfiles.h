#pragma once

#include <QString>
#include <memory>
#include <vector>

class QFile;

namespace trust::files {
class NewFile;
}

namespace exchange {

// The files of one export. Each is written under a new name beside its target, created exclusively
// (never through a link), and they replace their targets together only once the whole export is
// complete. Until then, and after a failure or a stop, every old file stays as it was and every file
// this export created is removed.
class ExportFiles {
public:
    ExportFiles();
    ~ExportFiles(); // removes whatever was not committed
    ExportFiles(const ExportFiles&) = delete;
    ExportFiles& operator=(const ExportFiles&) = delete;

    // A new file for `target`, open for writing. Throws ExportError.
    QFile& addFile(const QString& target);
    // Replaces every target. On failure the targets replaced so far get their old files back and
    // ExportError is thrown. A stop (see removeUnfinishedExportsOnStop) waits until it is done.
    void commit();

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> entries_;
};

// For the command-line tools: Ctrl+C, SIGTERM or SIGHUP removes the files of an export in progress
// before the tool ends (status 128 + the signal's number).
void removeUnfinishedExportsOnStop();

} // namespace exchange
