#include "look.h"
#include "tform1.h"
#include "updateflow.h"

#include "trust/publisherkey.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    updater::applyUpdaterLook(app);
    // The updater works in its own folder, never in the working directory or a data folder, and
    // trusts only the key it was built with.
    updater::TForm1 window(
        {QCoreApplication::applicationDirPath(), trust::publisherKey(), QStringLiteral(LILI_VERSION)});
    window.show();
    return app.exec();
}
