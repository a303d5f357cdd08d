#pragma once

#include "msgrecorder.h"
#include "testdb.h"

#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/pages.h"
#include "shell/updatestart.h"
#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/pageregistry.h"

#include <QTemporaryDir>
#include <memory>

// The main window with every real page over the starting data, on 16 December 2026.
struct RealWindow {
    TestDb t{TestDb::Content::Starting};
    ui::AppContext ctx{t.db(), t.settings()};
    ui::PageRegistry registry;
    QTemporaryDir programDir;
    MsgRecorder rec;
    std::unique_ptr<shell::TForm1> window;

    // `startPage` as the settings page chooses it (0 the welcome page, 1 the home page, ...).
    explicit RealWindow(int startPage = 0) {
        t.settings().writeInt(QLatin1String(store::mainset::StartPage), startPage);
        store::AppDir::setPath(programDir.path());
        store::Clock::setToday(QDate(2026, 12, 16));
        shell::registerAllPages(registry);
        ctx.registry = &registry; // as the program does at start
        ctx.outside.startProgram = [](const QString&, const QString&) {};
        ctx.outside.endProgram = [] {};
        t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), true);
        t.settings().writeText(QLatin1String(store::mainset::BackupFolder), programDir.filePath(QStringLiteral("b")));
        window = std::make_unique<shell::TForm1>(ctx, registry);
        window->show();
        window->activateWindow();
    }
    ~RealWindow() {
        window.reset();
        store::AppDir::setPath(QString());
        store::Clock::setToday(QDate());
    }
    QString current() const { return shell::PageHost::pageClass(ctx.currentPage); }
    // A widget by name; "sPanel2.sSpeedButton6" names one inside another (page buttons share names
    // with the sub-navigation's).
    template <typename T = QWidget> T* find(const QString& name) const {
        const QStringList path = name.split(QLatin1Char('.'));
        QWidget* w = window.get();
        for (int i = 0; w && i < path.size() - 1; ++i)
            w = w->findChild<QWidget*>(path[i]);
        return w ? w->findChild<T*>(path.last()) : nullptr;
    }
};
