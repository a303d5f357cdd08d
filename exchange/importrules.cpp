#include "importrules.h"

#include "exchangeschema.h"

#include "store/database.h"

#include <algorithm>

namespace exchange {

namespace {
int kindCode(store::EntryKind k) {
    return k == store::EntryKind::Income ? 0 : 1;
}
constexpr int MoveCode = 2; // r_kind of a move rule; its f_id is an account

} // namespace

QList<ImportRule> loadRules(store::Database& db) {
    QList<ImportRule> rules;
    if (!exchangeTablesExist(db))
        return rules;
    auto s = db.prepare(QStringLiteral("SELECT r.id, r.r_kind, r.r_field, r.r_text, r.f_id, "
                                       "CASE r.r_kind WHEN 0 THEN (SELECT f_name FROM s_fl_s WHERE id = r.f_id) "
                                       "WHEN 2 THEN (SELECT z_name FROM s_zhanghu WHERE id = r.f_id) "
                                       "ELSE (SELECT f_name FROM s_fl_z WHERE id = r.f_id) END "
                                       "FROM x_import_rule r ORDER BY r.r_field, r.r_kind, r.r_text"));
    while (s.next()) {
        if (s.isNull(5)) // its sub-category is gone (deleted before rules went with it): no rule
            continue;
        ImportRule r;
        r.id = s.integer(0);
        r.kind = s.integer(1) == 0 ? store::EntryKind::Income : store::EntryKind::Expense;
        r.move = s.integer(1) == MoveCode;
        r.field = static_cast<ImportRule::Field>(std::clamp<qint64>(s.integer(2), 0, 2));
        r.text = s.text(3);
        r.categoryId = s.integer(4);
        r.categoryName = s.text(5);
        rules << r;
    }
    return rules;
}

void deleteRule(store::Database& db, qint64 id) {
    db.prepare(QStringLiteral("DELETE FROM x_import_rule WHERE id = :id")).bind(":id", id).exec();
}

std::optional<qint64> matchRule(const QList<ImportRule>& rules, store::EntryKind kind, const QString& counterparty,
                                const QString& note) {
    const ImportRule* best = nullptr;
    for (const ImportRule& r : rules) {
        if (r.move || r.kind != kind || r.text.isEmpty())
            continue;
        if (r.field == ImportRule::Field::Counterparty) {
            if (counterparty.compare(r.text, Qt::CaseInsensitive) == 0)
                return r.categoryId;
        } else if ((counterparty.contains(r.text, Qt::CaseInsensitive) || note.contains(r.text, Qt::CaseInsensitive)) &&
                   (!best || r.text.size() > best->text.size())) {
            best = &r;
        }
    }
    if (best)
        return best->categoryId;
    return std::nullopt;
}

void learnRule(store::Database& db, store::EntryKind kind, const QString& counterparty, const QString& note,
               qint64 categoryId) {
    const bool byParty = !counterparty.trimmed().isEmpty();
    const QString text = byParty ? counterparty.trimmed() : note.trimmed();
    if (text.isEmpty())
        return;
    db.prepare(QStringLiteral("INSERT OR REPLACE INTO x_import_rule (r_kind, r_field, r_text, f_id) "
                              "VALUES (:kind, :field, :text, :cat)"))
        .bind(":kind", kindCode(kind))
        .bind(":field", byParty ? 0 : 1)
        .bind(":text", text)
        .bind(":cat", categoryId)
        .exec();
}

std::optional<qint64> matchMoveRule(const QList<ImportRule>& rules, const QString& kind, const QString& counterparty) {
    std::optional<qint64> byKind;
    for (const ImportRule& r : rules) {
        if (!r.move || r.text.isEmpty())
            continue;
        if (r.field == ImportRule::Field::Counterparty && counterparty.compare(r.text, Qt::CaseInsensitive) == 0)
            return r.categoryId;
        if (r.field == ImportRule::Field::Move && kind.compare(r.text, Qt::CaseInsensitive) == 0)
            byKind = r.categoryId;
    }
    return byKind;
}

void learnMoveRule(store::Database& db, const QString& kind, bool byKind, qint64 accountId) {
    const QString text = kind.trimmed();
    if (text.isEmpty())
        return;
    db.prepare(QStringLiteral("INSERT OR REPLACE INTO x_import_rule (r_kind, r_field, r_text, f_id) "
                              "VALUES (:kind, :field, :text, :account)"))
        .bind(":kind", MoveCode)
        .bind(":field", int(byKind ? ImportRule::Field::Move : ImportRule::Field::Counterparty))
        .bind(":text", text)
        .bind(":account", accountId)
        .exec();
}

QString ruleFieldTitle(ImportRule::Field f) {
    switch (f) {
    case ImportRule::Field::Counterparty:
        return QStringLiteral("交易对方");
    case ImportRule::Field::Keyword:
        return QStringLiteral("关键字");
    case ImportRule::Field::Move:
        break;
    }
    return QStringLiteral("转账类型");
}

} // namespace exchange
