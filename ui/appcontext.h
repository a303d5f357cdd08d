#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace store {
class Database;
class Settings;
} // namespace store

namespace ui {

class PageRegistry;

// What every page and dialog of a run shares: the one connection, the one settings object, the
// main window, the program-wide page slots, the registry through which a screen opens the
// screens of other subsystems, the session, and the ways out of the program that tests replace.
struct AppContext {
    store::Database& db;
    store::Settings& settings;
    QWidget* mainWindow = nullptr;
    const PageRegistry* registry = nullptr; // none in tests that open no other subsystem's screen

    // The page now in the main window's host and the one it replaces (kept only while the new
    // one is placed); the system page's two sub-page slots, freed by the main window on every
    // page change.
    QPointer<QWidget> currentPage;
    QPointer<QWidget> previousPage;
    QPointer<QWidget> currentSubPage;
    QPointer<QWidget> previousSubPage;

    // Set by a restore and by the automatic update start: the program ends without the
    // close-time backup.
    bool skipCloseTimeBackup = false;

    // Removes the login password remembered for a member from the per-user secret store; the
    // members page calls it when a member is renamed, given a new password or deleted, so that no
    // old password lingers there. Empty when nothing is remembered (tests).
    std::function<void(const QString& memberName)> forgetPassword;
    // The same for the book password, after it was changed or taken off.
    std::function<void()> forgetBookPassword;

    // The session: who logged in. An import books to this member unless the user picks another.
    // Empty before a login and in tests that need no one.
    QString member;

    // Where the program reaches outside itself, replaceable by tests through the context; an
    // empty function takes the real way.
    struct Outside {
        // The file dialogs of import and export: from the dialog's caption, the chosen path
        // (empty: cancelled).
        std::function<QString(const QString& caption)> chooseFile;
        // Starting the update program, detached, in `workDir`; and ending this program.
        std::function<void(const QString& program, const QString& workDir)> startProgram;
        std::function<void()> endProgram;
    } outside;

    AppContext(store::Database& d, store::Settings& s) : db(d), settings(s) {}
};

} // namespace ui
