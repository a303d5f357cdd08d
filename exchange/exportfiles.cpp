#include "exportfiles.h"

#include "tablesink.h"

#include "trust/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace exchange {

namespace {

// The unfinished files, in a form a signal handler may read: fixed slots, no allocation.
constexpr int SlotCount = 64;
constexpr int PathMax = 4096;
struct Slot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    char path[PathMax];
};
Slot slotTable[SlotCount];
std::atomic<bool> committing{false};
volatile std::sig_atomic_t deferredStop = 0;

int track(const QString& path) {
    const QByteArray local = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (local.size() >= PathMax)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        bool expected = false;
        if (!slotTable[i].claimed.compare_exchange_strong(expected, true))
            continue;
        std::memcpy(slotTable[i].path, local.constData(), size_t(local.size()) + 1);
        slotTable[i].ready.store(true);
        return i;
    }
    return -1;
}

void untrack(int slot) {
    if (slot < 0)
        return;
    slotTable[slot].ready.store(false);
    slotTable[slot].claimed.store(false);
}

extern "C" void onStop(int signal) {
    if (committing.load()) {
        deferredStop = signal; // the renames finish first, so that no target is left half replaced
        return;
    }
    for (Slot& s : slotTable)
        if (s.ready.load())
            ::unlink(s.path);
    ::_exit(128 + signal);
}

ExportError cannotWrite(const QString& path, const QString& why) {
    return ExportError(QStringLiteral("无法写入文件“%1”：%2").arg(path, why));
}

// A second name for the old file at `target` (a hard link, made exclusively), so that it can be put
// back; empty when there is no old file or the file system has no links.
QString linkAside(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists() || info.isSymLink())
        return {};
    const QByteArray from = QFile::encodeName(target);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString aside =
            target + QStringLiteral(".%1.old").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (::link(from.constData(), QFile::encodeName(aside).constData()) == 0)
            return aside;
        if (errno != EEXIST)
            break;
    }
    return {};
}

} // namespace

struct ExportFiles::Entry {
    QString target;
    std::unique_ptr<trust::files::NewFile> file;
    QString temp; // the new file's name until it is renamed over the target
    QList<int> tracked;
    bool renamed = false;
    bool hadOld = false;
    QString aside;

    ~Entry() {
        file.reset();
        if (!renamed && !temp.isEmpty())
            QFile::remove(temp);
        if (!aside.isEmpty())
            QFile::remove(aside);
        for (int s : tracked)
            untrack(s);
    }
};

ExportFiles::ExportFiles() = default;
ExportFiles::~ExportFiles() {
    while (!entries_.empty())
        entries_.pop_back();
}

QFile& ExportFiles::addFile(const QString& target) {
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->file = std::make_unique<trust::files::NewFile>(target);
    if (!e->file->open())
        throw cannotWrite(target, e->file->errorString());
    e->temp = e->file->tempPath();
    e->tracked << track(e->temp);
    entries_.push_back(std::move(e));
    return entries_.back()->file->file();
}

void ExportFiles::commit() {
    committing.store(true);
    const auto resumeStop = [] {
        committing.store(false);
        if (const int signal = deferredStop) {
            deferredStop = 0;
            std::raise(signal);
        }
    };
    try {
        for (auto& e : entries_) {
            if (!e->file->finish())
                throw cannotWrite(e->target, e->file->errorString());
            e->file->keep();
        }
        for (auto& e : entries_) {
            e->hadOld = QFileInfo(e->target).exists() || QFileInfo(e->target).isSymLink();
            e->aside = linkAside(e->target);
            if (const QString failed = trust::files::renameOver(e->temp, e->target); !failed.isEmpty())
                throw cannotWrite(e->target, failed);
            e->renamed = true;
        }
    } catch (...) {
        // Put back what was replaced: the old file where there was one, nothing where there was none.
        for (auto& e : entries_) {
            if (!e->renamed)
                continue;
            if (!e->aside.isEmpty() && trust::files::renameOver(e->aside, e->target).isEmpty())
                e->aside.clear();
            else if (!e->hadOld)
                QFile::remove(e->target);
        }
        resumeStop();
        throw;
    }
    entries_.clear();
    resumeStop();
}

void removeUnfinishedExportsOnStop() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace exchange
