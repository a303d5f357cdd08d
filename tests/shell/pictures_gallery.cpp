// Renders every window that shows one of the program's pictures into PNG files, so that a changed
// picture can be looked at in place, at any scale:
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/tests/pictures_gallery DIR
#include "homefixture.h"

#include "bookkeeping/entrydialog.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/pages.h"
#include "shell/passwordstore.h"
#include "store/appsettings.h"
#include "ui/appcontext.h"
#include "ui/pageregistry.h"
#include "ui/skin.h"

#include "tform1.h"
#include "updateflow.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

namespace {

void save(QWidget& w, const QDir& out, const char* name) {
    QTest::qWait(50);
    w.grab().save(out.filePath(QLatin1String(name) + QLatin1String(".png")));
}

// The main window opened on a start page, as a user sees it after the home page has filled.
void mainWindow(HomeFixture& f, ui::AppContext& ctx, int startPage, const QDir& out, const char* name) {
    f.t.settings().writeInt(QLatin1String(store::mainset::StartPage), startPage);
    ui::PageRegistry registry;
    shell::registerAllPages(registry);
    ctx.registry = &registry; // as the program does at start
    shell::TForm1 window(ctx, registry);
    window.show();
    QTest::qWait(startPage == 1 ? 1200 : 100);
    save(window, out, name);
    if (startPage == 1) { // the chart widened
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("sSpeedButton3")), Qt::LeftButton);
        save(window, out, "home-wide");
    }
    if (startPage == 6) { // the category page with its row buttons
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("sSpeedButton1")), Qt::LeftButton);
        save(window, out, "categories");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    ui::applySkin(app);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    HomeFixture f;
    ui::AppContext ctx(f.t.db(), f.t.settings());

    shell::MemoryPasswordStore passwords;
    shell::TF_login login(f.t.db(), passwords);
    login.show();
    save(login, out, "login");
    shell::TF_login book(passwords);
    book.askBookPassword([](const QString&) { return std::unique_ptr<store::Database>(); }, passwords, QString());
    book.show();
    save(book, out, "login-book");

    mainWindow(f, ctx, 0, out, "welcome");
    mainWindow(f, ctx, 1, out, "home");
    mainWindow(f, ctx, 6, out, "system");

    bookkeeping::Tf_zhichu_dialog entry(ctx, QString(), QString(), nullptr);
    entry.show();
    save(entry, out, "entry");

    updater::TForm1 update(updater::UpdaterSetup{QDir::tempPath(), QByteArray(32, 'k'), QStringLiteral("8")});
    update.show();
    save(update, out, "updater");
    return 0;
}
