#pragma once

#include "rule.h"

#include "store/database.h"
#include "store/entrykind.h"
#include "store/lookups.h"
#include "store/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The recurring templates (周期记账) in our own table x_zhouqi, created when first needed. A
// template remembers how many of its occurrences were handled (recorded or skipped) and the day
// of the next one, which the due check reads through an index.
namespace recurring {

enum class Kind { Income = 0, Expense = 1, Transfer = 2 };

// What an entry or a transfer of the template writes.
struct Fields {
    Kind kind = Kind::Expense;
    qint64 categoryId = 0; // a sub-category; income and expense only
    qint64 memberId = 0;   // income and expense only
    qint64 accountId = 0;  // the entry's account, or the account a transfer leaves
    qint64 toAccountId = 0; // the account a transfer enters
    store::Money amount;
    QString note;
};

struct Template {
    qint64 id = 0; // 0 for one not yet stored
    Fields fields;
    Rule rule;
    bool paused = false;
};

// One occurrence waiting to be recorded: the template's fields, its day and its number.
struct Occurrence {
    qint64 templateId = 0;
    qint64 index = 0;
    QDate day;
    Fields fields;
    QString description; // what it will write, in words
};

// Writes one occurrence as a hand-typed entry or transfer is written; the shell supplies it.
using Writer = std::function<void(store::Database&, const Occurrence&)>;

// Creates the tables unless they are there; false when they are missing and the book cannot be
// written (a write-protected file), in which case there is nothing to read either.
bool ensureTables(store::Database& db);
// True once ensureTables() has created them.
bool tablesExist(store::Database& db);

// A monthly expense of `amount`, `months` times, from the same day of the month after `today`:
// what a loan's instalments look like. Category, member and account are left for the user.
Template monthlyExpenseDraft(store::Money amount, int months, const QString& note, const QDate& today);

// A new template counts its occurrences before `today` as done: only today's and later ones are offered.
qint64 insertTemplate(store::Database& db, const Template& t, const QDate& today);
// A changed rule keeps what was handled: the occurrences before the old next day count as done.
void updateTemplate(store::Database& db, const Template& t, const QDate& today);
std::optional<Template> loadTemplate(store::Database& db, qint64 id);
// Resuming skips what fell due during the pause.
void setPaused(store::Database& db, qint64 id, bool paused, const QDate& today);
void deleteTemplate(store::Database& db, qint64 id);

// The list of the page: id, z_kindname, f_name (category or the two accounts), z_jine, z_rule,
// z_nextshown (the next day, "已暂停" or "已结束"), s_name, z_name, z_other.
store::Statement templateList(store::Database& db);

// Every unhandled occurrence on or before `today` of the templates not paused, oldest first (the
// template's number breaks ties), each with its description.
QList<Occurrence> dueOccurrences(store::Database& db, const QDate& today);

// Writes the occurrence with `amount` through `write` and marks it handled, in one transaction:
// either both happen or neither. Throws DbError when it was handled meanwhile (never twice).
void recordOccurrence(store::Database& db, const Occurrence& o, store::Money amount, const Writer& write);
// Marks the occurrence handled without writing anything.
void skipOccurrence(store::Database& db, const Occurrence& o);

} // namespace recurring

namespace recurring {
// The sub-categories of a kind as "大类 - 小类", grouped by their top category.
QList<store::NamedId> subCategoryChoices(store::Database& db, store::EntryKind kind);
} // namespace recurring
