// The program's pictures as a user sees them: every window shows its pictures drawn at the
// screen's pixel ratio (this test runs at 1, 1.5 and 2), none of them blank, and every picture
// file among the resources is one the renderer can draw.
#include "homefixture.h"

#include "bookkeeping/entrydialog.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/pages.h"
#include "shell/passwordstore.h"
#include "store/appsettings.h"
#include "ui/appcontext.h"
#include "ui/pageregistry.h"
#include "ui/svgpicture.h"

#include <QAction>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QSvgRenderer>
#include <QTest>
#include <QToolButton>

namespace {

// Something is drawn: not one colour (or nothing) all over.
bool showsSomething(const QImage& image) {
    const QImage i = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (i.pixel(x, y) != i.pixel(0, 0))
                return true;
    return false;
}

// A picture label's pixmap is drawn for the widget's pixel ratio at the widget's size.
void checkPicture(const QLabel* label) {
    const QPixmap pm = label->pixmap();
    QVERIFY2(!pm.isNull(), qPrintable(label->objectName()));
    QCOMPARE(pm.devicePixelRatio(), label->devicePixelRatioF());
    QVERIFY2(qAbs(pm.deviceIndependentSize().width() - label->width()) < 1 &&
                 qAbs(pm.deviceIndependentSize().height() - label->height()) < 1,
             qPrintable(label->objectName()));
    QVERIFY2(showsSomething(pm.toImage()), qPrintable(label->objectName()));
}

// An icon asked for at the screen's pixel ratio is drawn at that resolution, not blown up from a
// smaller bitmap.
void checkIcon(const QIcon& icon, QSize size, const QString& where) {
    const qreal dpr = qApp->devicePixelRatio();
    const QPixmap pm = icon.pixmap(size, dpr);
    QVERIFY2(!pm.isNull(), qPrintable(where));
    QCOMPARE(pm.size(), (QSizeF(size) * dpr).toSize());
    QVERIFY2(showsSomething(pm.toImage()), qPrintable(where));
}

// Every icon of the window's buttons and of its fields' buttons; QCOMPARE needs a void function.
void checkIcons(const QWidget* window, int* count) {
    for (const QToolButton* b : window->findChildren<QToolButton*>())
        if (!b->icon().isNull() && b->isVisibleTo(window)) {
            checkIcon(b->icon(), b->iconSize(), b->objectName());
            ++*count;
        }
    for (const QLineEdit* e : window->findChildren<QLineEdit*>())
        for (const QAction* a : e->actions())
            if (!a->icon().isNull()) {
                checkIcon(a->icon(), QSize(16, 16), e->objectName());
                ++*count;
            }
}

struct MainWindow {
    ui::PageRegistry registry;
    shell::TForm1 window;
    MainWindow(ui::AppContext& ctx, int startPage) : window(ctx, (shell::registerAllPages(registry), ctx.registry = &registry, registry)) {
        // the registry is handed to the screens as the program does at start
        ctx.settings.writeInt(QLatin1String(store::mainset::StartPage), startPage);
        window.show();
        QTest::qWait(startPage == 1 ? 900 : 50); // the home page fills itself after 800 ms
    }
    // a button of the page shown
    void click(const char* page, const char* button) {
        auto* p = window.findChild<QWidget*>(QLatin1String(page));
        QVERIFY(p);
        QTest::mouseClick(p->findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
        QTest::qWait(20);
    }
};

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void everyPictureFileDraws() {
        ui::svgIcon(QStringLiteral("welcome")); // registers the resources
        int files = 0;
        for (QDirIterator it(QStringLiteral(":/pictures")); it.hasNext(); ++files) {
            const QString path = it.next();
            QSvgRenderer svg(path);
            QVERIFY2(svg.isValid(), qPrintable(path));
            QVERIFY2(!svg.defaultSize().isEmpty(), qPrintable(path));
        }
        QVERIFY(files > 0);
    }

    void loginWindow() {
        HomeFixture f;
        shell::MemoryPasswordStore passwords;
        shell::TF_login login(f.t.db(), passwords);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        checkPicture(login.findChild<QLabel*>(QStringLiteral("Image1")));
    }

    // The header, background, navigation and title pictures, the welcome page's picture, the
    // home page's small buttons, the system page's column and the category rows' buttons.
    void mainWindowAndItsPages() {
        HomeFixture f;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        int icons = 0;
        {
            MainWindow w(ctx, 0);
            for (const char* name :
                 {"Image1", "Image2", "Image8", "Image7", "Image6", "Image5", "Image3", "Image4", "Image9"})
                checkPicture(w.window.findChild<QLabel*>(QLatin1String(name)));
            auto* welcome = w.window.findChild<QWidget*>(QStringLiteral("TF_welcom"));
            QVERIFY(welcome);
            checkPicture(welcome->findChild<QLabel*>(QStringLiteral("Image1")));
        }
        for (int startPage : {2, 4}) { // the book-keeping and planning panels' buttons
            MainWindow w(ctx, startPage);
            checkIcons(&w.window, &icons);
        }
        {
            MainWindow w(ctx, 1);
            checkIcons(&w.window, &icons);
            w.click("TF_zhuye", "sSpeedButton3"); // widened: the other picture
            checkIcons(&w.window, &icons);
        }
        {
            MainWindow w(ctx, 6);
            checkIcons(&w.window, &icons);
            w.click("TF_system", "sSpeedButton1"); // the category page with its row buttons
            QVERIFY(w.window.findChild<QToolButton*>(QStringLiteral("btnMove")));
            checkIcons(&w.window, &icons);
        }
        QVERIFY(icons > 0);
    }

    void entryDialogFields() {
        HomeFixture f;
        ui::AppContext ctx(f.t.db(), f.t.settings());
        bookkeeping::Tf_zhichu_dialog dialog(ctx, QString(), QString(), nullptr);
        dialog.show();
        int icons = 0;
        checkIcons(&dialog, &icons);
        QVERIFY(icons >= 2); // the category picker's and the calculator's among them
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
