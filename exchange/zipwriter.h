#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

class QIODevice;
class QuaZip;
class QuaZipFile;

namespace exchange {

class ExportError;

// A zip archive written on a thread of its own: the caller hands over the parts' bytes in chunks
// and goes on making the next ones while these are compressed. Every archive call runs on that
// thread; a failure there is thrown (as ExportError) by the caller's next call.
class ZipWriter {
public:
    // Writes to `device`, open for writing and seekable; `fileName` is what messages call it.
    ZipWriter(QIODevice* device, const QString& fileName);
    ~ZipWriter(); // drops what is still queued; the archive is left incomplete unless finished
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A new part of the archive; `label` names it in messages (a sheet's name).
    void beginEntry(const QString& name, const QString& label);
    void write(QByteArray chunk);
    void endEntry();
    // Waits for everything queued and closes the archive. Throws ExportError.
    void finish();

private:
    struct Job {
        enum Kind { Begin, Data, End } kind;
        QString name;
        QString label;
        QByteArray bytes;
    };
    void push(Job job);
    void run();
    void perform(Job& job);
    ExportError cannotWrite(int zipError) const;

    static constexpr size_t QueuedJobs = 6;

    QIODevice* device_;
    QString fileName_;
    std::unique_ptr<QuaZip> zip_;
    std::unique_ptr<QuaZipFile> entry_; // used on the thread only
    QString label_;
    qint64 entrySize_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool stopped_ = false;
    bool busy_ = false;
    std::exception_ptr error_;
    std::thread thread_; // last: started once the rest is in place
};

} // namespace exchange
