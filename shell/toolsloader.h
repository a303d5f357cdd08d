#pragma once

#include "programfiles.h"
#include "toolsapi/toolsmodule.h"

#include <QLibrary>
#include <QString>

namespace store {
class Database;
}

namespace shell {

// The program's side of IQueryHost2: the module's statements on the program's one connection,
// and its proposals opened in the program's own dialogs, where the user decides.
class QueryHost : public lili::IQueryHost2 {
public:
    explicit QueryHost(store::Database& db) : db_(db) {}
    lili::QueryRows OpenQuery(const QString& sql) override;
    bool OfferMonthlyExpense(const lili::MonthlyExpenseOffer& offer, QWidget* parent) override;

private:
    store::Database& db_;
};

// Loads other.dll from the program's folder and calls its InitDll. The module gets the open
// database and everything the program can do, so it is loaded only when other.dll.sig beside it
// carries a valid signature of the publisher key over this very file under the name other.dll;
// an unsigned, altered or foreign module is never loaded.
class ToolsLoader {
public:
    explicit ToolsLoader(ProgramFiles code);

    // Returns an empty text when the module ran, else the message to show; nothing has changed then.
    QString open(lili::IQueryHost2& host, QWidget* pageHost);

private:
    QString load();

    ProgramFiles code_;
    QLibrary library_; // stays loaded for the rest of the run: the module's widgets use its code
};

} // namespace shell
