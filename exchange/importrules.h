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
// contains the keyword `text`, go to the sub-category `categoryId`. A move rule instead sends the
// moves of a kind (Field::Move, "余额宝") or of a counterparty to the account `categoryId`, as
// transfers.
struct ImportRule {
    enum class Field { Counterparty = 0, Keyword = 1, Move = 2 };
    qint64 id = 0;
    store::EntryKind kind = store::EntryKind::Expense;
    bool move = false;
    Field field = Field::Counterparty;
    QString text;
    qint64 categoryId = 0; // the account, for a move rule
    QString categoryName; // filled by loadRules: the sub-category's or the account's name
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

// The account the move rules give a move of kind `kind` (see moveOf) or of the counterparty.
std::optional<qint64> matchMoveRule(const QList<ImportRule>& rules, const QString& kind, const QString& counterparty);

// Remembers the account the user picked for the moves of a kind (or of a counterparty, for a line
// the user made a move). The tables must exist.
void learnMoveRule(store::Database& db, const QString& kind, bool byKind, qint64 accountId);

QString ruleFieldTitle(ImportRule::Field f);

} // namespace exchange
