#pragma once

#include "store/entrykind.h"

#include <QList>
#include <QString>
#include <optional>

namespace store {
class Database;
}

namespace exchange {

// A learned rule: lines of a kind whose counterparty is `text`, or whose note or counterparty
// contains the keyword `text`, go to the sub-category `categoryId`.
struct ImportRule {
    enum class Field { Counterparty = 0, Keyword = 1 };
    qint64 id = 0;
    store::EntryKind kind = store::EntryKind::Expense;
    Field field = Field::Counterparty;
    QString text;
    qint64 categoryId = 0;
    QString categoryName; // filled by loadRules
};

// Every rule with its sub-category's name, counterparty rules first; none when the tables are
// missing.
QList<ImportRule> loadRules(store::Database& db);
void deleteRule(store::Database& db, qint64 id);

// The sub-category the rules give a line: an equal counterparty first, then the longest keyword
// found in the counterparty or the note.
std::optional<qint64> matchRule(const QList<ImportRule>& rules, store::EntryKind kind, const QString& counterparty,
                                const QString& note);

// Remembers the user's choice for a line: by its counterparty, or by its note where it has none.
// Replaces an earlier rule for the same text. The tables must exist.
void learnRule(store::Database& db, store::EntryKind kind, const QString& counterparty, const QString& note,
               qint64 categoryId);

QString ruleFieldTitle(ImportRule::Field f);

} // namespace exchange
