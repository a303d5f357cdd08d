#include "appsettings.h"
#include "day.h"

#include <algorithm>

namespace store::appsettings {

namespace {
QString read(const Settings& s, const char* key, const char* def) {
    return s.readText(QLatin1String(key), QString::fromUtf8(def), QLatin1String(Section)).trimmed();
}
} // namespace

SecretText databasePassword(const Settings& s) {
    // the value is taken as written: spaces may belong to a password
    return SecretText(s.readText(QStringLiteral("DatabasePassword"), QStringLiteral("wobtan"), QLatin1String(Section)));
}
QString updateCheckUrl(const Settings& s) {
    return read(s, "UpdateCheckUrl", "http://www.lilisoft.example/zy_new/var.asp");
}
QString helpUrl(const Settings& s) { return read(s, "HelpUrl", "http://www.lilisoft.example/help/"); }
QString webSiteUrl(const Settings& s) { return read(s, "WebSiteUrl", "http://www.lilisoft.example/"); }
QString contactUrl(const Settings& s) { return read(s, "ContactUrl", "http://www.lilisoft.example/contact/"); }

QDate lastAutoUpdateStart(const Settings& s) { return dayFromText(read(s, "LastAutoUpdateStart", "")); }

void setLastAutoUpdateStart(Settings& s, const QDate& day) {
    s.writeText(QStringLiteral("LastAutoUpdateStart"), dayText(day), QLatin1String(Section));
}

int reminderDays(const Settings& s) {
    return std::clamp(s.readInt(QStringLiteral("ReminderDays"), 7, QLatin1String(Section)), 0, 60);
}

void setReminderDays(Settings& s, int days) {
    s.writeInt(QStringLiteral("ReminderDays"), std::clamp(days, 0, 60), QLatin1String(Section));
}

} // namespace store::appsettings
