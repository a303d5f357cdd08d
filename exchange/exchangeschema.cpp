#include "exchangeschema.h"

#include "store/database.h"

namespace exchange {

bool exchangeTablesExist(store::Database& db) {
    return db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN "
                                       "('x_import_seen','x_import_rule')")) == 2;
}

void ensureExchangeTables(store::Database& db) {
    // A rule follows its sub-category wherever it is moved (it names the id) and goes with it when
    // it is deleted, whichever screen or program deletes it.
    const QString ruleTriggers = QStringLiteral(R"(
CREATE TRIGGER IF NOT EXISTS x_import_rule_gone_s AFTER DELETE ON s_fl_s BEGIN
    DELETE FROM x_import_rule WHERE r_kind = 0 AND f_id = OLD.id; END;
CREATE TRIGGER IF NOT EXISTS x_import_rule_gone_z AFTER DELETE ON s_fl_z BEGIN
    DELETE FROM x_import_rule WHERE r_kind = 1 AND f_id = OLD.id; END;
CREATE TRIGGER IF NOT EXISTS x_import_rule_gone_a AFTER DELETE ON s_zhanghu BEGIN
    DELETE FROM x_import_rule WHERE r_kind = 2 AND f_id = OLD.id; END;
CREATE INDEX IF NOT EXISTS x_import_seen_entry ON x_import_seen (x_table, x_entry);
)");
    if (exchangeTablesExist(db)) {
        if (db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='trigger' AND name GLOB "
                                        "'x_import_rule_gone_*'")) != 3)
            db.execScript(ruleTriggers);
        return;
    }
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
)") + ruleTriggers);
}

} // namespace exchange
