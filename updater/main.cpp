#include "look.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    updater::applyUpdaterLook(app);
    updater::TForm1 window;
    window.show();
    return app.exec();
}
