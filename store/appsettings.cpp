/*
 * Gives typed access to the program's entries in one section of the settings file, with the
 * default for each entry kept beside its key. Nothing is cached here: every getter reads the
 * settings object it is given. Addresses and dates pass through one trimming helper, while the
 * password bypasses it.
 */
#include "appsettings.h"
#include "day.h"

#include <algorithm>

namespace store::appsettings {

namespace {
// The default stands in for a missing key; the trimming applies to it as well.
QString read(const Settings& s, const char* key, const char* def) {
    return s.readText(QLatin1String(key), QString::fromUtf8(def), QLatin1String(Section)).trimmed();
}
} // namespace

SecretText databasePassword(const Settings& s) {
    // the value is taken as written: spaces may belong to a password
    return SecretText(
        s.readText(QStringLiteral("DatabasePassword"), QString::fromLatin1(FirstKey), QLatin1String(Section)));
}
void setDatabasePassword(Settings& s, const QString& key) {
    s.writeText(QStringLiteral("DatabasePassword"), key, QLatin1String(Section));
}
// Afterwards databasePassword answers with FirstKey again, so hasDatabasePassword is the way to
// tell a stored value from that fallback.
void removeDatabasePassword(Settings& s) { s.remove(QStringLiteral("DatabasePassword"), QLatin1String(Section)); }
bool hasDatabasePassword(const Settings& s) {
    // read as a secret: the value is wiped at once
    const SecretText v(s.readText(QStringLiteral("DatabasePassword"), QString(), QLatin1String(Section)));
    // The null default marks a missing key. isEmpty would not do, as it is also true for a text
    // that is empty but not null.
    return !v.text().isNull();
}
bool bookProtected(const Settings& s) {
    return s.readBool(QStringLiteral("BookPassword"), false, QLatin1String(Section));
}
// Off is stored as the absence of the key, which bookProtected reads as false through its default.
void setBookProtected(Settings& s, bool on) {
    if (on)
        s.writeBool(QStringLiteral("BookPassword"), true, QLatin1String(Section));
    else
        s.remove(QStringLiteral("BookPassword"), QLatin1String(Section));
}
QString updateCheckUrl(const Settings& s) {
    return read(s, "UpdateCheckUrl", "http://www.lilisoft.example/zy_new/var.asp");
}
QString helpUrl(const Settings& s) { return read(s, "HelpUrl", "http://www.lilisoft.example/help/"); }
QString webSiteUrl(const Settings& s) { return read(s, "WebSiteUrl", "http://www.lilisoft.example/"); }
QString contactUrl(const Settings& s) { return read(s, "ContactUrl", "http://www.lilisoft.example/contact/"); }

// With no entry the day parser gets an empty text. The writer below uses dayText, so the two
// conversions must keep matching, or the waiting time between automatic starts is lost.
QDate lastAutoUpdateStart(const Settings& s) { return dayFromText(read(s, "LastAutoUpdateStart", "")); }

void setLastAutoUpdateStart(Settings& s, const QDate& day) {
    s.writeText(QStringLiteral("LastAutoUpdateStart"), dayText(day), QLatin1String(Section));
}

int reminderDays(const Settings& s) {
    // The range is enforced on reading too, because the file can be edited by hand: 90 reads as
    // 60, -3 as 0, and a missing entry as 7.
    return std::clamp(s.readInt(QStringLiteral("ReminderDays"), 7, QLatin1String(Section)), 0, 60);
}

void setReminderDays(Settings& s, int days) {
    // Limited before writing, so that the file holds the same number the getter will return.
    s.writeInt(QStringLiteral("ReminderDays"), std::clamp(days, 0, 60), QLatin1String(Section));
}

} // namespace store::appsettings
