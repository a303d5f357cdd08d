#pragma once

#include <QString>

namespace store {

// The data folder: where mxq.dll and sys_set.ini live. By default the folder of the executable;
// `--dir PATH` or the environment variable LILI_DIR points the program elsewhere. It holds data
// only: code (other.dll, the update program) always comes from the executable's own folder.
class AppDir {
public:
    static QString path();
    static void setPath(const QString& dir);
    static QString file(const QString& name); // path() + "/" + name
};

// File names inside the program's folder.
inline constexpr const char* DatabaseFileName = "mxq.dll";
inline constexpr const char* SettingsFileName = "sys_set.ini";
inline constexpr const char* ToolsModuleFileName = "other.dll";

} // namespace store
