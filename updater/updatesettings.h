#pragma once

#include <QString>

namespace updater {

// Where the updater asks and downloads. Read from the section [Update] of sys_set.ini in the
// updater's own folder; a missing or empty key reads as its default. Whose signature counts is no
// setting: the publisher key is compiled in, and an UpdatePublisherKey in the file is ignored.
struct UpdateSettings {
    static constexpr const char* FileName = "sys_set.ini";
    static constexpr const char* Section = "Update";

    static const QString DefaultCheckServer;
    static const QString DefaultDownloadServer;

    QString checkServer = DefaultCheckServer;       // scheme and host, no path
    QString downloadServer = DefaultDownloadServer; // scheme and host, no path

    static UpdateSettings load(const QString& iniPath);

    // The fixed request paths after the base addresses.
    QString checkUrl() const { return checkServer + QStringLiteral("/zy_new/var_zy.asp"); }
    QString programUrl() const { return downloadServer + QStringLiteral("/zy_new/栎栎理财软件.exe"); }
    QString moduleUrl() const { return downloadServer + QStringLiteral("/zy_new/other.dll"); }
};

// Files in the program folder that the updater writes, and the names the maker signs them under
// (the last part of their download address).
namespace files {
#ifdef Q_OS_WIN
inline const QString Program = QStringLiteral("栎栎理财软件.exe");
#else
inline const QString Program = QStringLiteral("栎栎理财软件");
#endif
inline const QString ProgramTemp = QStringLiteral("栎栎理财软件.tmp");
inline const QString Module = QStringLiteral("other.dll");
inline const QString ModuleTemp = QStringLiteral("other.tmp");
inline const QString ProgramSignedName = QStringLiteral("栎栎理财软件.exe");
inline const QString ModuleSignedName = QStringLiteral("other.dll");
} // namespace files

} // namespace updater
