/*
 * Checks the welcome page's layout and contact link, and the help menu's captions and links.
 * Addresses are put into the test settings, a click or a menu action is triggered, and UrlCatcher
 * collects what would have gone to the browser. The catcher has to exist before the trigger,
 * because it registers itself as the http and https handler when constructed and withdraws when
 * destroyed. Refused addresses show up as recorded messages instead.
 */
#include "testdb.h"
#include "msgrecorder.h"
#include "urlcatcher.h"

#include "shell/helpmenu.h"
#include "shell/welcomepage.h"
#include "store/appsettings.h"
#include "ui/appcontext.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

class TestWelcomePage : public QObject {
    Q_OBJECT

private slots:
    void pictureAndContactArea() {
        TestDb t;
        t.settings().writeText(QStringLiteral("ContactUrl"), QStringLiteral("http://example.org/kefu"),
                               QLatin1String(store::appsettings::Section));
        ui::AppContext ctx(t.db(), t.settings());
        QWidget host;
        host.resize(893, 497);
        auto* page = new shell::TF_welcom(ctx, &host);
        page->setGeometry(0, 0, 893, 497);
        host.show();
        auto* panel = page->findChild<QWidget*>(QStringLiteral("sPanel1"));
        // The panel keeps a margin of 5 on each side: 893 - 10 = 883 wide and 497 - 10 = 487 high.
        QCOMPARE(panel->geometry(), QRect(5, 5, 883, 487));
        auto* picture = page->findChild<QLabel*>(QStringLiteral("Image1"));
        QCOMPARE(picture->size(), QSize(883, 487));
        // A label keeps its size even without an image, so this is what notices a picture that
        // failed to load.
        QVERIFY(!picture->pixmap().isNull());
        auto* area = page->findChild<QLabel*>(QStringLiteral("Image2"));
        // In its parent's coordinates the area starts at x = 633 and y = 295.
        QCOMPARE(area->geometry(), QRect(883 - 250, 5 + 290, 249, 201));
        QCOMPARE(area->accessibleName(), QStringLiteral("联系我们"));
        QCOMPARE(area->cursor().shape(), Qt::PointingHandCursor);
        UrlCatcher urls;
        QTest::mouseClick(area, Qt::LeftButton);
        QCOMPARE(urls.opened, QList<QUrl>{QUrl(QStringLiteral("http://example.org/kefu"))});
    }

    void helpMenuOpensTheAddresses() {
        TestDb t;
        const QString section = QLatin1String(store::appsettings::Section);
        t.settings().writeText(QStringLiteral("HelpUrl"), QStringLiteral("http://example.org/help"), section);
        QWidget window;
        ui::AppContext ctx(t.db(), t.settings());
        shell::HelpMenu menu(ctx, shell::ProgramFiles{}, &window);
        QStringList captions;
        for (QAction* a : menu.menu()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, QStringList({"在线升级", "-", "在线帮助", "-", "官方网站"}));
        UrlCatcher urls;
        // Separators count as actions, so help is at index 2 and the web site at index 4. Index 0
        // would start the update check.
        menu.menu()->actions()[2]->trigger();
        menu.menu()->actions()[4]->trigger();
        QCOMPARE(urls.opened.size(), 2);
        QCOMPARE(urls.opened[0], QUrl(QStringLiteral("http://example.org/help")));
        QCOMPARE(urls.opened[1], QUrl(store::appsettings::webSiteUrl(t.settings()))); // the default
    }

    // Addresses from the settings file are opened only when they are http or https.
    void onlyWebAddressesAreOpened() {
        TestDb t;
        const QString section = QLatin1String(store::appsettings::Section);
        QWidget window;
        ui::AppContext ctx(t.db(), t.settings());
        shell::HelpMenu menu(ctx, shell::ProgramFiles{}, &window);
        UrlCatcher urls;
        // Covers a local file, a foreign scheme, a path without a scheme, a script and an http
        // address without a host. The last one shows that the right scheme alone is not enough.
        for (const QString& address : {QStringLiteral("file:///usr/share/applications/x.desktop"),
                                       QStringLiteral("lilitool://run"), QStringLiteral("/etc/passwd"),
                                       QStringLiteral("javascript:alert(1)"), QStringLiteral("http://")}) {
            // A fresh recorder in each round makes the expected count exactly one message per
            // address.
            MsgRecorder rec;
            // The menu already exists when the address changes, so the setting has to be read at
            // the time of the call, not kept from construction.
            t.settings().writeText(QStringLiteral("HelpUrl"), address, section);
            menu.openHelp();
            QCOMPARE(rec.shown.size(), 1);
            QVERIFY2(rec.last().contains(address), qPrintable(rec.last()));
        }
        QVERIFY(urls.opened.isEmpty());
        // QUrl lowers the case of the scheme, so "HTTPS" must pass, and the non-ASCII path must
        // not cause a refusal either.
        t.settings().writeText(QStringLiteral("HelpUrl"), QStringLiteral("HTTPS://example.org/帮助"), section);
        menu.openHelp();
        QCOMPARE(urls.opened.size(), 1);
    }
};

QTEST_MAIN(TestWelcomePage)
#include "test_welcomepage.moc"
