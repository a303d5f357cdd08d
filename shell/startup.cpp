#include "startup.h"

#include "login.h"
#include "mainwindow.h"
#include "pages.h"
#include "passwordstore.h"
#include "singleinstance.h"

#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/bookkey.h"
#include "store/database.h"
#include "store/password.h"
#include "store/settings.h"
#include "store/startingdb.h"
#include "ui/accessibility.h"
#include "ui/appcontext.h"
#include "ui/errortext.h"
#include "ui/messages.h"
#include "ui/pageregistry.h"
#include "ui/skin.h"
#include "trust/safefile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <QTranslator>

#include <future>

namespace shell {

namespace {
// An installed program's first start in the user's data folder: the folder and a starting database.
void prepareUserDataFolder(const QString& key) {
    if (!store::AppDir::isUserDataFolder())
        return;
    const QString db = store::AppDir::file(QLatin1String(store::DatabaseFileName));
    if (QFileInfo::exists(db) || QFileInfo(db).isSymLink())
        return;
    if (!trust::files::makePrivateFolder(store::AppDir::path()))
        throw std::runtime_error(QStringLiteral("无法创建数据文件夹 %1。").arg(store::AppDir::path()).toStdString());
    store::createStartingDatabase(db, key);
}
} // namespace

bool installQtChineseTexts(QApplication& app) {
    auto* texts = new QTranslator(&app);
    if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QApplication::installTranslator(texts);
}

QString writeProblem(const QString& folder, const store::Database& db) {
    // Only an attempt tells: permissions, access lists and read-only media all show up here alike.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".lili-write-check-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("数据文件夹“%1”是只读的，不能写入。\n本软件的账目、设置和每次登录都要写在这个文件夹里，"
                              "所以程序将退出。\n请让这个文件夹可以写入（或用 --dir 指定另一个文件夹）后再启动。")
            .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
    if (db.isReadOnly())
        return QStringLiteral("数据库文件“%1”是只读的，不能写入。\n本软件的账目和每次登录都要写入这个文件，"
                              "所以程序将退出。\n请去掉这个文件的只读属性后再启动。")
            .arg(QDir::toNativeSeparators(QFileInfo(db.path()).absoluteFilePath()));
    return QString();
}

namespace {

// Dates are written and read as yyyy-MM-dd by our own code everywhere; the system's regional
// settings are left alone.
void setUpApplication(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installQtChineseTexts(app);
    QApplication::setApplicationName(QStringLiteral("栎栎理财软件"));
    QApplication::setApplicationDisplayName(QStringLiteral("栎栎家庭理财软件"));
    ui::applySkin(app);
    ui::a11y::ensureInstalled();
}

// --dir chooses the data folder.
void readArguments(QApplication& app) {
    QCommandLineParser args;
    QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("数据文件夹"), QStringLiteral("PATH"));
    args.addOption(dirOption);
    args.addHelpOption();
    args.process(app);
    if (args.isSet(dirOption))
        store::AppDir::setPath(args.value(dirOption));
}

// A FIFO or folder in place of the settings file would otherwise read as "no settings" and be
// replaced on the first change; the user learns what is there instead. False: the program ends.
bool settingsFileReadable(const store::Settings& settings) {
    const QString kind = trust::files::nonRegularKind(settings.path());
    if (kind.isEmpty())
        return true;
    ui::msg::error(nullptr, QStringLiteral("无法读取设置文件，程序将退出。\n%1")
                                .arg(trust::files::notRegularMessage(settings.path(), kind)));
    return false;
}

// Makes this the one program of the data folder. False when another one has it: on this computer
// it is brought to the front; on another the user may take the folder over after a warning.
bool claimDataFolder(SingleInstance& instance) {
    if (instance.acquire())
        return true;
    if (instance.otherComputer()) {
        const SingleInstance::Holder other = *instance.otherComputer();
        if (!ui::msg::yesNo(nullptr,
                            QStringLiteral("数据文件夹 %1 已由另一台电脑“%2”上的栎栎理财软件打开（自 %3 起），"
                                           "它可能还在使用这个账本。\n两台电脑同时打开同一个账本会损坏数据。\n"
                                           "请先关闭那台电脑上的栎栎理财软件。如果确定它已经关闭，可以继续打开。"
                                           "\n是否仍要打开？")
                                .arg(QDir::toNativeSeparators(store::AppDir::path()), other.computer,
                                     other.since.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                            QString::fromUtf8(ui::msg::AppTitle)))
            return false;
        instance.takeOver();
        return true;
    }
    const QString window = instance.activateRunning();
    if (window.isEmpty())
        ui::msg::info(nullptr, QStringLiteral("栎栎理财软件已经打开了数据文件夹 %1，请切换到已打开的窗口。")
                                   .arg(QDir::toNativeSeparators(store::AppDir::path())));
    else
        qInfo().noquote() << QStringLiteral("栎栎理财软件已经打开了数据文件夹 %1，已切换到窗口“%2”。")
                                 .arg(QDir::toNativeSeparators(store::AppDir::path()), window);
    return false;
}

// Opening derives the key, a few dozen milliseconds of one processor: it runs on a second thread
// while this one builds the login window. Its result is null for a book with a book password.
std::future<std::unique_ptr<store::Database>> startOpening(store::Settings& settings, const QString& book) {
    return std::async(std::launch::async, [&settings, book] {
        {
            const store::SecretText key = store::appsettings::databasePassword(settings); // wiped at once
            prepareUserDataFolder(key.text());
        }
        return store::bookkey::openWithTextKey(book, settings);
    });
}

// The book as the user sees its name.
QString bookName(const QString& book) {
    return QDir::toNativeSeparators(QFileInfo(book).absoluteFilePath());
}

// The open book; none when the program ends with `exitCode`: 1 when it could not be opened (the
// user was told), 0 when the login window asked for the book password and was closed.
struct OpenBook {
    std::unique_ptr<store::Database> db;
    int exitCode = 0;
};

OpenBook finishOpening(std::future<std::unique_ptr<store::Database>>& opening, store::Settings& settings,
                       TF_login& login, KeychainPasswordStore& bookPasswords, const QString& book) {
    std::unique_ptr<store::Database> db;
    try {
        db = opening.get();
        if (db)
            db->adoptByThisThread();
    } catch (const std::exception& e) {
        ui::msg::error(nullptr,
                       QStringLiteral("无法打开数据库文件，程序将退出。\n%1").arg(ui::errorText(QString::fromUtf8(e.what()))));
        return {nullptr, 1};
    }
    if (db)
        return {std::move(db)};
    login.askBookPassword([book](const QString& password) { return store::bookkey::openWithPassword(book, password); },
                          bookPasswords, bookName(book));
    if (login.exec() != TF_login::BookOpened)
        return {};
    db = login.takeDatabase();
    try {
        store::bookkey::recordProtected(settings); // finishes a protection cut off before sys_set.ini was written
    } catch (const std::exception&) {
        // the book opens with its password either way
    }
    return {std::move(db)};
}

// The login, then the main window until it closes. The main window is built, hidden, while the
// password is checked on the worker thread; it is shown only once someone has logged in, and its
// start page opens then. The start page counts as asked for when the login is tried: the home
// page's 800 ms wait for its figures runs alongside the check rather than after it.
int runSession(QApplication& app, ui::AppContext& ctx, std::unique_ptr<TF_login> login) {
    ui::PageRegistry registry;
    registerAllPages(registry);
    ctx.registry = &registry; // screens open other subsystems' screens through it
    std::unique_ptr<TForm1> window;
    auto buildWindow = [&] {
        if (!window)
            window = std::make_unique<TForm1>(ctx, registry);
    };
    auto buildWindowMeanwhile = [&] {
        try {
            buildWindow();
            window->startPageAskedFor();
        } catch (...) {
            // built again after the login, where a failure ends the program as it always has
        }
    };
    login->attach(ctx.db);
    QObject::connect(login.get(), &TF_login::checkStarted, login.get(), buildWindowMeanwhile, Qt::QueuedConnection);
    login->exec();
    if (!login->loginSucceeded())
        return 0;
    ctx.member = login->memberName();
    login.reset();

    buildWindow();
    window->show();
    return app.exec();
}

} // namespace

int runProgram(QApplication& app) {
    setUpApplication(app);
    readArguments(app);
    store::Settings settings(store::AppDir::file(QLatin1String(store::SettingsFileName)));
    if (!settingsFileReadable(settings))
        return 1;
    if (store::AppDir::isUserDataFolder())
        trust::files::makePrivateFolder(store::AppDir::path());
    SingleInstance instance(store::AppDir::path());
    if (!claimDataFolder(instance))
        return 0;

    const QString book = store::AppDir::file(QLatin1String(store::DatabaseFileName));
    auto opening = startOpening(settings, book);
    KeychainPasswordStore passwords;
    KeychainPasswordStore bookPasswords(3000, KeychainPasswordStore::bookServiceName());
    auto login = std::make_unique<TF_login>(passwords);
    const OpenBook opened = finishOpening(opening, settings, *login, bookPasswords, book);
    if (!opened.db)
        return opened.exitCode;
    store::Database* db = opened.db.get();
    // A login writes to the database, so a folder or file that cannot be written ends the program
    // here, before anyone types a password that could never be recorded.
    if (const QString problem = writeProblem(store::AppDir::path(), *db); !problem.isEmpty()) {
        ui::msg::error(nullptr, problem);
        return 1;
    }

    ui::AppContext ctx(*db, settings);
    ctx.forgetPassword = [&passwords](const QString& name) { passwords.remove(name); };
    ctx.forgetBookPassword = [&bookPasswords, book] { bookPasswords.remove(bookName(book)); };
    return runSession(app, ctx, std::move(login));
}

} // namespace shell
