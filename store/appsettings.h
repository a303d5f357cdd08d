#pragma once

#include "password.h"
#include "settings.h"

#include <QDate>

namespace store {

// The program's own choices in sys_set.ini, beside the keys of section Main_set.
// Section [Program]:
//   DatabasePassword  key of mxq.dll                        default "wobtan"; gone once the book has a
//                     book password (bookkey.h)
//   BookPassword      1 while the book is protected by a book password   default 0
//   UpdateCheckUrl    version check of the help menu        default below
//   HelpUrl           "在线帮助"                             default below
//   WebSiteUrl        "官方网站"                             default below
//   ContactUrl        the welcome page's contact link       default below
//   LastAutoUpdateStart  day (yyyy-MM-dd) the update program was last started on its own; none by default
//   ReminderDays      how many days ahead reminders look      default 7 (0..60)
namespace appsettings {

inline constexpr const char* Section = "Program";
// The key every book starts with; published, so it keeps nobody out.
inline constexpr const char* FirstKey = "wobtan";

// Read once where it is needed and wiped when the caller is done with it.
SecretText databasePassword(const Settings& s);
void setDatabasePassword(Settings& s, const QString& key);
void removeDatabasePassword(Settings& s);
bool hasDatabasePassword(const Settings& s);
bool bookProtected(const Settings& s);
void setBookProtected(Settings& s, bool on);
QString updateCheckUrl(const Settings& s);
QString helpUrl(const Settings& s);
QString webSiteUrl(const Settings& s);
QString contactUrl(const Settings& s);
QDate lastAutoUpdateStart(const Settings& s); // invalid when never
void setLastAutoUpdateStart(Settings& s, const QDate& day);
int reminderDays(const Settings& s);
void setReminderDays(Settings& s, int days);

} // namespace appsettings

// Keys of section Main_set.
namespace mainset {
inline constexpr const char* HomePeriod = "z_1";    // 0 全部, 1 本年
inline constexpr const char* HomeChart = "z_2";     // chart kind 0..6
inline constexpr const char* StartPage = "z_3";     // 0..6
inline constexpr const char* BackupFolder = "z_4";  // text
inline constexpr const char* AutoBackup = "z_5";    // "1" / "0"
} // namespace mainset

} // namespace store
