#include "exchangeschema.h"

#include "store/database.h"

namespace exchange {

bool exchangeTablesExist(store::Database& db) {
    return db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN "
                                       "('x_import_seen','x_import_rule')")) == 2;
}

void ensureExchangeTables(store::Database& db) {
    if (exchangeTablesExist(db))
        return;
    db.execScript(QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS x_import_seen (
    x_source TEXT NOT NULL,
    x_ref    TEXT NOT NULL,
    x_table  TEXT,
    x_entry  INTEGER,
    x_when   TEXT,
    PRIMARY KEY (x_source, x_ref)
);
CREATE TABLE IF NOT EXISTS x_import_rule (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    r_kind  INTEGER NOT NULL,
    r_field INTEGER NOT NULL,
    r_text  TEXT NOT NULL COLLATE NOCASE,
    f_id    INTEGER NOT NULL,
    UNIQUE (r_kind, r_field, r_text)
);
)"));
}

} // namespace exchange
