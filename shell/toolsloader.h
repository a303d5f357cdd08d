#pragma once

#include "toolsmodule.h"

#include <QString>

namespace store {
class Database;
}

namespace shell {

// The program's side of IQueryHost: the module's statements on the program's one connection.
class QueryHost : public lili::IQueryHost {
public:
    explicit QueryHost(store::Database& db) : db_(db) {}
    lili::QueryRows OpenQuery(const QString& sql) override;

private:
    store::Database& db_;
};

// Loads other.dll from the program's folder (once) and calls its InitDll. Returns an empty text
// when the module ran, else the message to show; nothing has changed then.
QString openToolsModule(lili::IQueryHost& host, QWidget* pageHost);

} // namespace shell
