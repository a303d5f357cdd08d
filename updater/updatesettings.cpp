/*
 * Reads the two server addresses from the ini file, tidies them and puts the default in place of
 * an empty one.
 */
#include "updatesettings.h"

#include "inireader.h"

namespace updater {

const QString UpdateSettings::DefaultCheckServer = QStringLiteral("https://update.lili-finance.example");
const QString UpdateSettings::DefaultDownloadServer = QStringLiteral("https://update.lili-finance.example");

namespace {

// Surrounding blanks and a trailing "/" would break the fixed paths appended to a base address.
QString baseAddress(const IniReader& ini, const char* key, const QString& def) {
    QString v = ini.text(QLatin1String(UpdateSettings::Section), QLatin1String(key), QString()).trimmed();
    // Trimming comes first, as a blank after the slash would hide it. "host// " becomes "host",
    // and a value of slashes alone becomes empty and gives the default.
    while (v.endsWith(QLatin1Char('/')))
        v.chop(1);
    return v.isEmpty() ? def : v;
}

} // namespace

UpdateSettings UpdateSettings::load(const QString& iniPath) {
    const IniReader ini(iniPath);
    UpdateSettings s;
    s.checkServer = baseAddress(ini, "UpdateCheckServer", DefaultCheckServer);
    s.downloadServer = baseAddress(ini, "UpdateDownloadServer", DefaultDownloadServer);
    return s;
}

} // namespace updater
