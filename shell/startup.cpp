#include "startup.h"

#include "listactions.h"
#include "login.h"
#include "mainwindow.h"
#include "pages.h"
#include "passwordstore.h"

#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/database.h"
#include "store/password.h"
#include "store/settings.h"
#include "ui/appcontext.h"
#include "ui/messages.h"
#include "ui/pageregistry.h"
#include "ui/skin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace shell {

bool installQtChineseTexts(QApplication& app) {
    auto* texts = new QTranslator(&app);
    if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QApplication::installTranslator(texts);
}

int runProgram(QApplication& app) {
    // Dates are written and read as yyyy-MM-dd by our own code everywhere; the system's regional
    // settings are left alone.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installQtChineseTexts(app);
    QApplication::setApplicationName(QStringLiteral("栎栎理财软件"));
    QApplication::setApplicationDisplayName(QStringLiteral("栎栎家庭理财软件"));
    ui::applySkin(app);

    QCommandLineParser args;
    QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("数据文件夹"), QStringLiteral("PATH"));
    args.addOption(dirOption);
    args.addHelpOption();
    args.process(app);
    if (args.isSet(dirOption))
        store::AppDir::setPath(args.value(dirOption));

    store::Settings settings(store::AppDir::file(QLatin1String(store::SettingsFileName)));
    std::unique_ptr<store::Database> db;
    QString key = store::appsettings::databasePassword(settings);
    try {
        db = store::Database::open(store::AppDir::file(QLatin1String(store::DatabaseFileName)), key);
        store::wipe(key);
    } catch (const std::exception& e) {
        store::wipe(key);
        ui::msg::error(nullptr,
                       QStringLiteral("无法打开数据库文件，程序将退出。\n%1").arg(QString::fromUtf8(e.what())));
        return 1;
    }

    KeychainPasswordStore passwords;
    QString member;
    {
        TF_login login(*db, passwords);
        login.exec();
        if (!login.loginSucceeded())
            return 0;
        member = login.memberName();
    }

    setImportMember(member);
    ui::AppContext ctx(*db, settings);
    ctx.forgetPassword = [&passwords](const QString& name) { passwords.remove(name); };
    ui::PageRegistry registry;
    registerAllPages(registry);
    TForm1 window(ctx, registry);
    window.show();
    return app.exec();
}

} // namespace shell
