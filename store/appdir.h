#pragma once

#include <QString>

namespace store {

// The program's data folder: where mxq.dll and sys_set.ini live. `--dir PATH` or the environment
// variable LILI_DIR points the program anywhere. Otherwise an installed program (one whose desktop
// entry lies in the data folder of its prefix) keeps its data in the user's data folder, and a
// program started from where it was built uses the folder of its executable. It holds data only:
// code (other.dll, the update program) always comes from the executable's own folder.
class AppDir {
public:
    static QString path();
    static void setPath(const QString& dir);
    static QString file(const QString& name); // path() + "/" + name

    // True when neither --dir nor LILI_DIR chose the folder and the program is installed: then the
    // folder is the user's, and the program may create it with a starting database.
    static bool isUserDataFolder();
    static bool isInstalled();
};

// File names inside the program's folder.
inline constexpr const char* DatabaseFileName = "mxq.dll";
inline constexpr const char* SettingsFileName = "sys_set.ini";
inline constexpr const char* ToolsModuleFileName = "other.dll";

} // namespace store
