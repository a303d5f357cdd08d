// Renders the main window with a small family's data and saves it as a PNG:
//   shell_screenshot OUT.png [START_PAGE [CHART_KIND [popups]]]
#include "homefixture.h"

#include "shell/mainwindow.h"
#include "shell/pages.h"
#include "store/appsettings.h"
#include "ui/appcontext.h"
#include "ui/pageregistry.h"
#include "ui/skin.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::applySkin(app);
    if (argc < 2)
        return 2;
    HomeFixture f;
    // A missing argument gives 1, the home page with chart 1. Text that is not a number becomes 0,
    // because toInt() returns 0 on failure. The window is built after both writes, so it starts on
    // these choices.
    f.t.settings().writeInt(QLatin1String(store::mainset::StartPage),
                            argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1);
    f.t.settings().writeInt(QLatin1String(store::mainset::HomeChart),
                            argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1);
    ui::AppContext ctx(f.t.db(), f.t.settings());
    ui::PageRegistry registry;
    shell::registerAllPages(registry);
    shell::TForm1 window(ctx, registry);
    window.show();
    QElapsedTimer clock;
    clock.start();
    // Keeps the event loop turning rather than sleeping, so that the home page's fill timer can
    // fire and the chart can be drawn before the picture is taken.
    while (clock.elapsed() < 1200)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (argc > 4) // the home page's two choosers opened
        for (const char* name : {"sPanel6", "sPanel7"})
            if (QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name))) {
                w->show();
                w->raise();
            }
    // A picture that could not be written gives exit code 1, and a missing file name gives 2.
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
