#pragma once

#include <QByteArray>
#include <QString>

namespace shell {

// The program's own code (the tools module, the update program) and the key it must be signed
// with. Code comes only from the folder of the running executable, never from the data folder
// that --dir or LILI_DIR name: a data folder is often synced or shared, and anything run from it
// would run with the user's rights. Tests give a folder and a key of their own.
struct ProgramFiles {
    QString folder;          // default: QCoreApplication::applicationDirPath()
    QByteArray publisherKey; // default: the compiled-in key

    static ProgramFiles installed();

    QString toolsModule() const;   // folder/other.dll
    QString updateProgram() const; // folder/update (update.exe on Windows)
};

} // namespace shell
