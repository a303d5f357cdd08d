#include "exchangeschema.h"

#include "store/database.h"

namespace exchange {

bool exchangeTablesExist(store::Database& db) {
    return db.scalarInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN "
                                       "('x_import_seen','x_import_rule')")) == 2;
}

bool seenHasMoney(store::Database& db) {
    auto s = db.prepare(QStringLiteral("PRAGMA table_info(x_import_seen)"));
    while (s.next())
        if (s.text(1) == QLatin1String("x_account"))
            return true;
    return false;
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
)");
    // What another source's import is found by: the account (a transfer's source account), amount
    // and day its line was written with, in one index, so that each look-up reads only the keys of
    // that account, amount and three days whatever the size of the book.
    const QString moneyIndex = QStringLiteral(
        "CREATE INDEX IF NOT EXISTS x_import_seen_money ON x_import_seen (x_table, x_account, x_amount, x_day);");
    if (exchangeTablesExist(db)) {
        if (!seenHasMoney(db)) {
            db.execScript(QStringLiteral(R"(
ALTER TABLE x_import_seen ADD COLUMN x_account INTEGER;
ALTER TABLE x_import_seen ADD COLUMN x_amount INTEGER;
ALTER TABLE x_import_seen ADD COLUMN x_day TEXT;
UPDATE x_import_seen SET x_account = (SELECT s_zhanghuid FROM s_shouru WHERE id = x_entry),
    x_amount = (SELECT s_jine FROM s_shouru WHERE id = x_entry),
    x_day = (SELECT s_date FROM s_shouru WHERE id = x_entry) WHERE x_table = 's_shouru';
UPDATE x_import_seen SET x_account = (SELECT s_zhanghuid FROM s_zhichu WHERE id = x_entry),
    x_amount = (SELECT s_jine FROM s_zhichu WHERE id = x_entry),
    x_day = (SELECT s_date FROM s_zhichu WHERE id = x_entry) WHERE x_table = 's_zhichu';
)") + moneyIndex);
        }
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
    x_account INTEGER,
    x_amount  INTEGER,
    x_day     TEXT,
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
)") + moneyIndex + ruleTriggers);
}

} // namespace exchange
