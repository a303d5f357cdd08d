#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

namespace shell {

// The program's own code (the tools module, the update program) and the key it must be signed
// with. Code comes only from the folder of the running executable, never from the data folder
// that --dir or LILI_DIR name: a data folder is often synced or shared, and anything run from it
// would run with the user's rights. Tests give a folder and a key of their own.
struct ProgramFiles {
    QString folder;          // default: QCoreApplication::applicationDirPath()
    QByteArray publisherKey; // default: the compiled-in key
    // Tests only: runs after a file was checked and before it is loaded or started, so that a test
    // can swap the file in between.
    std::function<void()> afterCheck = {};

    static ProgramFiles installed();

    QString toolsModule() const;   // folder/other.dll
    QString updateProgram() const; // folder/update (update.exe on Windows)

    // Opens `path` once into `file`, reads it through that descriptor and checks those bytes
    // against path.sig, signed with the publisher key under the file's own name. The bytes when
    // they verify (file stays open, so that what runs is what was read), else nullopt.
    std::optional<QByteArray> readChecked(QFile& file, const QString& path) const;
};

} // namespace shell
