#pragma once

#include <QString>

namespace updater {

// Where the updater asks and downloads, and whose signature it trusts. Read from the section
// [Update] of sys_set.ini in the working directory (the same file as the bookkeeping program's).
// A missing or empty key reads as its default.
struct UpdateSettings {
    static constexpr const char* FileName = "sys_set.ini";
    static constexpr const char* Section = "Update";

    static const QString DefaultCheckServer;
    static const QString DefaultDownloadServer;
    static const QString DefaultPublisherKey; // the project's Ed25519 public key, base64

    QString checkServer = DefaultCheckServer;       // scheme and host, no path
    QString downloadServer = DefaultDownloadServer; // scheme and host, no path
    QString publisherKey = DefaultPublisherKey;     // base64 or hex of the 32-byte public key

    static UpdateSettings load(const QString& iniPath);

    // The fixed request paths after the base addresses.
    QString checkUrl() const { return checkServer + QStringLiteral("/zy_new/var_zy.asp"); }
    QString programUrl() const { return downloadServer + QStringLiteral("/zy_new/栎栎理财软件.exe"); }
    QString moduleUrl() const { return downloadServer + QStringLiteral("/zy_new/other.dll"); }
};

// Files in the working directory that the updater writes.
namespace files {
#ifdef Q_OS_WIN
inline const QString Program = QStringLiteral("栎栎理财软件.exe");
#else
inline const QString Program = QStringLiteral("栎栎理财软件");
#endif
inline const QString ProgramTemp = QStringLiteral("栎栎理财软件.tmp");
inline const QString Module = QStringLiteral("other.dll");
inline const QString ModuleTemp = QStringLiteral("other.tmp");
} // namespace files

} // namespace updater
