/*
 * Turns a stream of begin, data and end jobs into zip entries on a worker thread. beginEntry(),
 * write() and endEntry() pass through push() into a bounded queue; run() takes the jobs out in
 * order and perform() carries them out on the archive. mutex_ guards the queue, the flags and
 * error_, and changed_ wakes whichever side is waiting. Each part needs its begin, its writes and
 * its end in that order, and finish() comes last, because perform() uses entry_ without testing
 * it.
 */
#include "zipwriter.h"

#include "tablesink.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QIODevice>

namespace exchange {

namespace {

// Deflate's fastest level: a sheet of a million rows is mostly the same few tags, which it still
// packs to about a tenth, at a fraction of the default level's time.
constexpr int CompressionLevel = 1;
// Without zip64, which some spreadsheet programs warn about, a part holds at most 4 GiB.
constexpr qint64 EntryLimit = 0xFFFF'FFFFLL;

} // namespace

ZipWriter::ZipWriter(QIODevice* device, const QString& fileName)
    : device_(device), fileName_(fileName), zip_(std::make_unique<QuaZip>(device)) {
    zip_->setAutoClose(false); // the device belongs to the caller, who checks that it was written
    if (!zip_->open(QuaZip::mdCreate))
        throw cannotWrite(zip_->getZipError());
    thread_ = std::thread([this] { run(); });
}

ZipWriter::~ZipWriter() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        // With the queue emptied, run() returns after the job in hand, so the join below waits for
        // one job at most.
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    entry_.reset();
    zip_->close();
}

// What the file said when it refused a write, else the archive library's code.
ExportError ZipWriter::cannotWrite(int zipError) const {
    const QString reason = device_->errorString();
    return ExportError(QStringLiteral("无法写入文件“%1”：%2")
                           .arg(fileName_, reason.isEmpty() || reason == QLatin1String("Unknown error")
                                               ? QStringLiteral("压缩库错误 %1").arg(zipError)
                                               : reason));
}

void ZipWriter::push(Job job) {
    std::unique_lock lock(mutex_);
    // Six jobs can wait while a seventh is being performed; a further caller sleeps here until one
    // is taken, which bounds the chunks held in memory. A failure also ends the wait.
    changed_.wait(lock, [this] { return error_ || queue_.size() < QueuedJobs; });
    if (error_)
        std::rethrow_exception(error_);
    queue_.push_back(std::move(job));
    changed_.notify_all();
}

void ZipWriter::beginEntry(const QString& name, const QString& label) {
    push({Job::Begin, name, label, {}});
}

void ZipWriter::write(QByteArray chunk) {
    if (!chunk.isEmpty())
        push({Job::Data, {}, {}, std::move(chunk)});
}

void ZipWriter::endEntry() {
    push({Job::End, {}, {}, {}});
}

void ZipWriter::finish() {
    {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the last job may have left it and still be compressing.
        // run() sets busy_ under the same lock as the pop, so no moment shows both as idle too
        // early.
        changed_.wait(lock, [this] { return error_ || (queue_.empty() && !busy_); });
        if (error_)
            std::rethrow_exception(error_);
        stopped_ = true;
    }
    changed_.notify_all();
    thread_.join();
    // The thread has been joined, so this cannot overlap its archive calls. close() returns
    // nothing; a failure shows only in getZipError().
    zip_->close();
    if (zip_->getZipError() != ZIP_OK)
        throw cannotWrite(zip_->getZipError());
}

void ZipWriter::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            changed_.notify_all();
        }
        try {
            // Runs without the lock, so the caller can queue more chunks meanwhile.
            perform(job);
        } catch (...) {
            std::lock_guard lock(mutex_);
            // error_ is never reset, so later push() and finish() calls rethrow it. push() tests
            // it under this mutex before adding, so no job runs after a failed one.
            error_ = std::current_exception();
            queue_.clear();
        }
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        changed_.notify_all();
    }
}

void ZipWriter::perform(Job& job) {
    switch (job.kind) {
    case Job::Begin: {
        entry_ = std::make_unique<QuaZipFile>(zip_.get());
        QuaZipNewInfo info(job.name);
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        if (!entry_->open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, CompressionLevel))
            throw cannotWrite(entry_->getZipError());
        label_ = job.label;
        entrySize_ = 0;
        break;
    }
    case Job::Data:
        entrySize_ += job.bytes.size();
        // Counts bytes before compression: a part of 4,294,967,295 bytes passes, and one more byte
        // is refused before its chunk is written.
        if (entrySize_ > EntryLimit)
            throw ExportError(
                QStringLiteral("工作表“%1”太大，超过 Excel 文件一个部分的 4 GB 上限，无法写入。").arg(label_));
        if (entry_->write(job.bytes) != job.bytes.size())
            throw cannotWrite(entry_->getZipError());
        break;
    case Job::End:
        entry_->close();
        if (entry_->getZipError() != ZIP_OK)
            throw cannotWrite(entry_->getZipError());
        entry_.reset();
        break;
    }
}

} // namespace exchange
