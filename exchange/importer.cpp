/*
 * Decides what happens to each line of a bill and then writes the result into the book. planImport
 * reads the database and gives every line a skip reason, a category or the two accounts of a
 * transfer. The user may change the plan through choose and importAnyway, and runImport writes
 * what is left unskipped in one transaction. The key stored with each written line is what lets a
 * later planImport recognize it, so both build it with importKey from the plan's account and the
 * line's ref.
 */
#include "importer.h"

#include "billfields.h"
#include "exchangeschema.h"
#include "importrules.h"
#include "moves.h"

#include "store/amountlimit.h"
#include "store/database.h"
#include "store/day.h"
#include "store/lookups.h"
#include "store/recalc.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace exchange {

namespace {

// The entry dialogs accept notes of at most 80 characters; imported notes keep to the same.
constexpr int NoteLength = 80;

// The table holds both levels: a row whose f_id is 0 is top-level, any other points to its parent.
// The left join keeps a sub-category whose parent row is gone, without a parent name.
QList<SubCategory> loadSubCategories(store::Database& db, store::EntryKind kind) {
    const QString table = QLatin1String(store::infoOf(kind).categories);
    auto s = db.prepare(QStringLiteral("SELECT c.id, c.f_name, p.f_name FROM %1 c LEFT JOIN %1 p ON p.id = c.f_id "
                                       "WHERE c.f_id <> 0 ORDER BY c.id")
                            .arg(table));
    QList<SubCategory> list;
    while (s.next())
        list << SubCategory{s.integer(0), s.text(1), s.text(2)};
    return list;
}

// A state without a case of its own ends as unreadable, so it is skipped and not booked by
// accident.
SkipReason reasonOf(LineState s) {
    switch (s) {
    case LineState::Ok:
        return SkipReason::None;
    case LineState::Neutral:
        return SkipReason::Neutral;
    case LineState::Closed:
        return SkipReason::Closed;
    case LineState::Zero:
        return SkipReason::Zero;
    case LineState::Unreadable:
        break;
    }
    return SkipReason::Unreadable;
}

// "超市" with the note "午餐" gives "超市 午餐"; when both texts are equal it is written once. The cut at
// the length limit comes last, so the note loses its end before the counterparty does.
QString entryNote(const BillLine& l) {
    QString note = l.counterparty;
    if (!l.note.isEmpty() && l.note != l.counterparty)
        note = note.isEmpty() ? l.note : note + QLatin1Char(' ') + l.note;
    return note.left(NoteLength);
}

// The "待分类" sub-category of a kind, created with its top-level category when missing.
qint64 unsortedCategory(store::Database& db, store::EntryKind kind) {
    const QString table = QLatin1String(store::infoOf(kind).categories);
    // The table name is put into the text because SQL can't bind one; the name searched for is
    // bound.
    auto find = db.prepare(QStringLiteral("SELECT id FROM %1 WHERE f_name = :name AND f_id <> 0").arg(table));
    find.bind(":name", QString::fromUtf8(UnsortedCategoryName));
    if (find.next())
        return find.integer(0);
    auto parent = db.prepare(QStringLiteral("SELECT id FROM %1 WHERE f_name = :name AND f_id = 0").arg(table));
    parent.bind(":name", QString::fromUtf8(UnsortedParentName));
    qint64 parentId = 0;
    if (parent.next()) {
        parentId = parent.integer(0);
    } else {
        db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (0, :name)").arg(table))
            .bind(":name", QString::fromUtf8(UnsortedParentName))
            .exec();
        // Read before the budget rows are added, since that insert would change the last id.
        parentId = db.lastInsertId();
        if (kind == store::EntryKind::Expense) // every top-level expense category has its budget row
            db.execScript(QStringLiteral("insert into s_yushuan (f_id) select id from s_fl_z where f_id=0   and id "
                                         "not in (select f_id from s_yushuan)"));
    }
    db.prepare(QStringLiteral("INSERT INTO %1 (f_id, f_name) VALUES (:parent, :name)").arg(table))
        .bind(":parent", parentId)
        .bind(":name", QString::fromUtf8(UnsortedCategoryName))
        .exec();
    return db.lastInsertId();
}

// An import touches the pages of the entry tables, their indexes and the imported keys again and
// again. With SQLite's small default cache each page would be encrypted, written out, read back and
// decrypted many times over; a cache that holds a large bill's pages does each once.
class ImportCache {
public:
    explicit ImportCache(store::Database& db) : db_(db), old_(db.scalarInt(QStringLiteral("PRAGMA cache_size"))) {
        // SQLite takes a negative cache size as KiB, so 48 * 1024 asks for 48 MiB; a positive one
        // counts pages. The old value is put back with its sign and keeps its meaning.
        db_.execScript(QStringLiteral("PRAGMA cache_size = -%1").arg(ImportCacheKiB));
    }
    ~ImportCache() {
        try {
            db_.execScript(QStringLiteral("PRAGMA cache_size = %1").arg(old_));
        } catch (...) { // only the speed of later statements depends on it
        }
    }
    ImportCache(const ImportCache&) = delete;
    ImportCache& operator=(const ImportCache&) = delete;

private:
    static constexpr int ImportCacheKiB = 48 * 1024;
    store::Database& db_;
    qint64 old_;
};

// What must hold before a plan is written: every sub-category it names exists (a rule or a choice
// pointing at a deleted one is a fault in the program), every amount is within the limit, and the
// book's totals stay exact with all of them added.
void checkBeforeWriting(store::Database& db, const ImportPlan& plan) {
    // Indexed by the kind's number, which therefore has to be 0 or 1; the statement and category
    // arrays further down need the same.
    QSet<qint64> existing[2];
    for (store::EntryKind k : {store::EntryKind::Income, store::EntryKind::Expense}) {
        auto s = db.prepare(QStringLiteral("SELECT id FROM %1 WHERE f_id <> 0")
                                .arg(QLatin1String(store::infoOf(k).categories)));
        while (s.next())
            existing[int(k)].insert(s.integer(0));
    }
    QSet<qint64> accounts;
    for (auto s = db.prepare(QStringLiteral("SELECT id FROM s_zhanghu")); s.next();)
        accounts.insert(s.integer(0));
    // Wider than the amounts themselves, so the sum of many large ones can't wrap before it is
    // compared with the 64-bit limit.
    __int128 added = 0;
    for (const PlanLine& l : plan.lines) {
        if (l.skip != SkipReason::None)
            continue;
        const BillLine& b = plan.bill(l);
        // A transfer needs both its accounts. The unsorted placeholder passes although it has no
        // row yet, because runImport finds or creates that category when it is first needed.
        if (l.isTransfer() ? !accounts.contains(l.transferFrom) || !accounts.contains(l.transferTo)
                           : l.categoryId != UnsortedCategory && !existing[int(b.kind)].contains(l.categoryId))
            throw std::logic_error("import plan names a sub-category or account that does not exist");
        if (!b.amount.inRange() || b.amount < store::Money())
            throw std::logic_error("import plan holds an amount out of range");
        added += b.amount.units();
    }
    if (added > std::numeric_limits<qint64>::max())
        throw store::DbError(QStringLiteral("已保存的金额合计太大，再保存这些金额将无法准确计算合计。"));
    // The sum fits 64 bits by now, so the cast loses nothing. A plan that adds nothing skips the
    // check.
    if (added > 0)
        store::checkRoomForAmount(db, store::Money::fromUnits(qint64(added)));
}

} // namespace

QString skipReasonTitle(SkipReason r) {
    switch (r) {
    case SkipReason::None:
        return QStringLiteral("导入");
    case SkipReason::Neutral:
        return QStringLiteral("不计收支");
    case SkipReason::Closed:
        return QStringLiteral("交易关闭或退款");
    case SkipReason::Zero:
        return QStringLiteral("金额为 0");
    case SkipReason::Duplicate:
        return QStringLiteral("已导入过");
    case SkipReason::PossibleDuplicate:
        return QStringLiteral("可能重复");
    case SkipReason::Unreadable:
        break;
    }
    return QStringLiteral("无法读取");
}

QString ImportPlan::categoryName(store::EntryKind k, qint64 id) const {
    // The placeholder is no row's id, so it is answered before the search; an id found nowhere
    // gives an empty name.
    if (id == UnsortedCategory)
        return QString::fromUtf8(UnsortedCategoryName);
    for (const SubCategory& c : categories(k))
        if (c.id == id)
            return c.name;
    return {};
}

std::optional<qint64> ImportPlan::categoryByName(store::EntryKind k, const QString& name) const {
    if (name.isEmpty())
        return std::nullopt;
    // Case is ignored and the first match wins. The lists are loaded by id, so of two equal names
    // the older id is taken.
    for (const SubCategory& c : categories(k))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c.id;
    return std::nullopt;
}

bool ImportPlan::importAnyway(int line) {
    PlanLine& l = lines[line];
    // Only the two duplicate reasons can be lifted. An unreadable, closed or zero line stays
    // skipped, since it has nothing fit to book.
    if (l.skip != SkipReason::Duplicate && l.skip != SkipReason::PossibleDuplicate)
        return false;
    l.skip = SkipReason::None;
    // `sameAs` is left in place: lineActionText uses it to tell a possible duplicate from a line
    // imported before.
    l.anyway = true;
    return true;
}

void ImportPlan::choose(int line, qint64 categoryId) {
    PlanLine& l = lines[line];
    if (l.skip != SkipReason::None)
        return;
    l.categoryId = categoryId;
    // Makes runImport learn a rule from this line; categories set by planImport don't do that.
    l.chosenByUser = true;
}

// Finds the account by the payment method used most often in the bill's readable lines. Returns
// nothing when no line names a method or no account name fits.
std::optional<qint64> accountForMethod(store::Database& db, const Bill& bill) {
    QHash<QString, int> uses;
    for (const BillLine& l : bill.lines)
        if (l.state == LineState::Ok && !l.method.isEmpty())
            ++uses[l.method];
    QString method;
    int most = 0;
    // A tie goes to the method that sorts first, so the hash's order can't change the account
    // between two runs.
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (it.value() > most || (it.value() == most && it.key() < method)) {
            most = it.value();
            method = it.key();
        }
    if (method.isEmpty())
        return std::nullopt;
    const QList<store::NamedId> accounts = store::accountNames(db);
    for (const store::NamedId& a : accounts)
        if (a.name.compare(method, Qt::CaseInsensitive) == 0)
            return a.id;
    // Tried after all exact names have failed, so an exact match further down the list isn't lost
    // to a partial one. The method "储蓄卡(1234)" finds the account "储蓄卡" here. Empty account names
    // are left out because every text contains them.
    for (const store::NamedId& a : accounts)
        if (!a.name.isEmpty() &&
            (method.contains(a.name, Qt::CaseInsensitive) || a.name.contains(method, Qt::CaseInsensitive)))
            return a.id;
    return std::nullopt;
}

namespace {
// The key under which a choice of account is kept: the kind of a recognized move, otherwise the
// counterparty of an ordinary line. Empty means that the line has no such choice.
QString moveChoiceKey(const PlanLine& l, const BillLine& b) {
    if (!l.moveKind.isEmpty())
        return l.moveKind;
    if (b.state == LineState::Ok && l.skip != SkipReason::Unreadable)
        return b.counterparty.trimmed();
    return {};
}
} // namespace

QString moveChoiceKey(const ImportPlan& plan, const PlanLine& l) {
    return moveChoiceKey(l, plan.bill(l));
}

ImportPlan planImport(store::Database& db, const Bill& bill, const QString& memberName, const Progress& progress,
                      qint64 accountId, const QHash<QString, qint64>& moveChoices) {
    ImportPlan plan;
    plan.source = bill.source;
    plan.billLines = bill.lines;
    plan.moveChoices = moveChoices;
    plan.incomeCategories = loadSubCategories(db, store::EntryKind::Income);
    plan.expenseCategories = loadSubCategories(db, store::EntryKind::Expense);

    const QList<store::NamedId> accounts = store::accountNames(db);
    for (const store::NamedId& a : accounts)
        plan.accountNames.insert(a.id, a.name);
    // The caller's account comes first, then the one the bill's methods point to, then the first
    // in the book. With no accounts at all it stays 0 and runImport refuses the plan.
    if (accountId != 0)
        plan.accountId = accountId;
    else if (const auto matched = accountForMethod(db, bill))
        plan.accountId = *matched;
    else if (!accounts.isEmpty())
        plan.accountId = accounts.first().id;
    const QList<store::NamedId> members = store::memberNames(db);
    // The first member with this name is taken; if none has it, the first member of the book
    // stands in.
    for (const store::NamedId& m : members)
        if (plan.memberId == 0 && m.name == memberName)
            plan.memberId = m.id;
    if (plan.memberId == 0 && !members.isEmpty())
        plan.memberId = members.first().id;

    const QList<ImportRule> rules = loadRules(db);
    const bool seenTable = exchangeTablesExist(db);
    std::optional<store::Statement> seen;
    // A key counts while the entry it made is still in this account: a deleted import can be
    // imported again. Keys from before the account was part of them are matched by that entry.
    // The two keys are looked up apart: the engine builds a table for an IN list on every run.
    if (seenTable) {
        const QString stillThere = QStringLiteral(
            "CASE k.x_table "
            "WHEN 's_shouru' THEN EXISTS (SELECT 1 FROM s_shouru e WHERE e.id = k.x_entry AND e.s_zhanghuid = :a) "
            "WHEN 's_zhichu' THEN EXISTS (SELECT 1 FROM s_zhichu e WHERE e.id = k.x_entry AND e.s_zhanghuid = :a) "
            "WHEN 's_zhanghuzz' THEN EXISTS (SELECT 1 FROM s_zhanghuzz t WHERE t.id = k.x_entry AND "
            "(t.zh1 = :a OR t.zh2 = :a)) ELSE 0 END");
        seen.emplace(db.prepare(QStringLiteral("SELECT 1 FROM x_import_seen k WHERE k.x_source = :s AND k.x_ref = :key "
                                               "AND %1 UNION ALL SELECT 1 FROM x_import_seen k WHERE k.x_source = :s "
                                               "AND k.x_ref = :legacy AND %1 LIMIT 1")
                                    .arg(stillThere)));
    }
    SameMoneyFinder sameMoney(db, bill.source); // may bring an older book's key table up to date
    // one read lock for all the lines: each line's look-ups would otherwise lock and check the file
    const store::ReadTransaction reading(db);
    const QString key = sourceKey(bill.source);
    if (seen) // the same for every line: bound once, kept across runs
        seen->bind(":s", key).bind(":a", plan.accountId);
    // Refs of the lines met so far that could be booked. When a bill holds the same ref twice, the
    // second line is a duplicate even if the book has no keys yet. Closed or unreadable lines
    // don't enter their ref.
    QSet<QString> inThisFile;
    // A bill names few categories of its own; each is looked up once.
    QHash<QString, std::optional<qint64>> byHint[2];
    const qsizetype total = bill.lines.size();
    plan.lines.reserve(total);
    for (qsizetype i = 0; i < total; ++i) {
        if (i % 1000 == 0)
            reportProgress(progress, i, total);
        const BillLine& b = bill.lines[i];
        PlanLine p;
        p.billLine = int(i);
        p.skip = reasonOf(b.state);
        // A move between own accounts that has an account becomes a transfer, a neutral line too.
        if (p.skip == SkipReason::None || p.skip == SkipReason::Neutral) {
            const auto move = moveOf(b);
            if (move)
                p.moveKind = move->kind;
            const QString choiceKey = moveChoiceKey(p, b);
            const auto chosen = plan.moveChoices.constFind(choiceKey);
            // A choice made for this bill goes before the learned rules, even when it is 0, which
            // means that the line is no transfer. A neutral line passes no counterparty, so rules
            // are not asked about its name.
            const qint64 place = chosen != plan.moveChoices.cend()
                                     ? *chosen
                                     : matchMoveRule(rules, p.moveKind, p.skip == SkipReason::None ? b.counterparty
                                                                                                    : QString())
                                           .value_or(0);
            if (place != 0) {
                // The key stays on the line, so moveChoiceKey returns the same one later and a new
                // choice replaces this one.
                p.moveKind = choiceKey;
                const qint64 named = accountNamedIn(b.method + QLatin1Char(' ') + b.counterparty, plan.accountNames,
                                                    place);
                // Without a usable pair of accounts the line keeps its reason: a neutral one stays
                // skipped and an ordinary one goes on as a plain entry.
                if (const auto ends =
                        moveAccounts(b, move.value_or(Move{choiceKey, 0}), place, plan.accountId, named)) {
                    p.transferFrom = ends->first;
                    p.transferTo = ends->second;
                    p.skip = SkipReason::None;
                }
            }
        }
        // Tested again and not joined to the block above, because a neutral line may just have
        // become a transfer and needs the duplicate checks too.
        if (p.skip == SkipReason::None) {
            bool known = inThisFile.contains(b.ref);
            if (!known && seen) {
                // The statement has to be reset before it can be bound and run again; the source
                // and account bound before the loop stay.
                seen->reset();
                seen->bind(":key", importKey(plan.accountId, b.ref)).bind(":legacy", b.legacyRef);
                known = seen->next();
            }
            inThisFile.insert(b.ref);
            if (known) {
                p.skip = SkipReason::Duplicate;
            } else {
                // Searched only when the key is unknown: a line known by its key is a certain
                // duplicate and needs no likely match.
                if (auto same = p.isTransfer() ? sameMoney.transferFor(b, p.transferFrom, p.transferTo)
                                               : sameMoney.entryFor(b, plan.accountId)) {
                    p.sameAs = std::make_shared<const SameMoney>(std::move(*same));
                    p.skip = SkipReason::PossibleDuplicate;
                }
            }
            // a line imported before gets its sub-category too, for when the user imports it anyway
            if (const auto byRule = p.isTransfer() ? std::nullopt : matchRule(rules, b.kind, b.counterparty, b.note)) {
                p.categoryId = *byRule;
            } else if (!p.isTransfer()) {
                // A name that matches nothing is stored too, as an empty result, so it isn't
                // searched for on every line. The kinds are kept apart because the same name can
                // stand for different ids.
                auto hint = byHint[int(b.kind)].constFind(b.categoryHint);
                if (hint == byHint[int(b.kind)].constEnd())
                    hint = byHint[int(b.kind)].insert(b.categoryHint, plan.categoryByName(b.kind, b.categoryHint));
                if (*hint)
                    p.categoryId = **hint;
            }
        }
        plan.lines.append(std::move(p));
    }
    std::stable_partition(plan.lines.begin(), plan.lines.end(),
                          [](const PlanLine& l) { return l.skip == SkipReason::Unreadable; });
    reportProgress(progress, total, total);
    return plan;
}

QString lineActionText(const ImportPlan& plan, const PlanLine& l) {
    if (l.skip == SkipReason::None) {
        QString text = l.isTransfer() ? QStringLiteral("转账到 ") + plan.accountName(l.transferTo)
                                      : QStringLiteral("导入");
        if (l.anyway)
            text += l.sameAs ? QStringLiteral("（可能重复）") : QStringLiteral("（已导入过）");
        return text;
    }
    if (l.skip == SkipReason::PossibleDuplicate && l.sameAs)
        return QStringLiteral("可能重复：") + sameMoneyText(*l.sameAs);
    QString text = QStringLiteral("跳过：") + skipReasonTitle(l.skip);
    const QString& problem = plan.bill(l).problem;
    // The problem is added only when it says more than the title; otherwise a zero line would read
    // "金额为 0（金额为 0）".
    if (!problem.isEmpty() && problem != skipReasonTitle(l.skip))
        text += QStringLiteral("（%1）").arg(problem);
    return text;
}

int unreadableLines(const ImportPlan& plan) {
    int n = 0;
    for (const PlanLine& l : plan.lines)
        n += l.skip == SkipReason::Unreadable ? 1 : 0;
    return n;
}

int ImportSummary::skippedTotal() const {
    int n = 0;
    for (int v : skipped)
        n += v;
    return n;
}

// Each line counts once, as imported or under its skip reason, so the two totals add up to the
// plan's lines. Transfers are a part of the imported ones.
ImportSummary summarize(const ImportPlan& plan) {
    ImportSummary s;
    for (const PlanLine& l : plan.lines) {
        if (l.skip == SkipReason::None) {
            ++s.imported;
            s.transfers += l.isTransfer() ? 1 : 0;
        } else
            ++s.skipped[l.skip];
    }
    return s;
}

// 10 imported lines with 2 transfers and 3 zero amounts give "导入 10 行（其中转账 2 行），跳过 3 行（金额为 0 3
// 行）。"
QString summaryText(const ImportSummary& s) {
    QString text = QStringLiteral("导入 %1 行").arg(s.imported);
    if (s.transfers > 0)
        text += QStringLiteral("（其中转账 %1 行）").arg(s.transfers);
    text += QStringLiteral("，跳过 %1 行").arg(s.skippedTotal());
    QStringList parts;
    for (auto it = s.skipped.cbegin(); it != s.skipped.cend(); ++it)
        parts << QStringLiteral("%1 %2 行").arg(skipReasonTitle(it.key())).arg(it.value());
    if (!parts.isEmpty())
        text += QStringLiteral("（%1）").arg(parts.join(QStringLiteral("，")));
    return text + QStringLiteral("。");
}

// Writes the plan's unskipped lines with their keys, learns from the user's choices and brings the
// balances up to date. The commit is the last step, so an exception on the way leaves before it is
// reached.
ImportSummary runImport(store::Database& db, const ImportPlan& plan, const Progress& progress) {
    if (plan.accountId == 0)
        throw ImportError(QStringLiteral("请选择账户。"));
    if (plan.memberId == 0)
        throw ImportError(QStringLiteral("请选择成员。"));
    // Counted from the plan before writing. It holds at the end because each unskipped line is
    // either written or stops the import with an exception.
    const ImportSummary summary = summarize(plan);
    const int total = plan.lines.size();

    // Declared before the transaction and so destroyed after it: the old cache size returns once
    // the transaction has ended.
    ImportCache cache(db);
    store::Transaction tx(db);
    ensureExchangeTables(db);
    // Runs inside the transaction and before the first entry, so the rows it checks are the ones
    // the entries will refer to.
    checkBeforeWriting(db, plan);
    // with every figure right before, only the accounts written to are summed again at the end
    const bool balancesRight = store::AccountBalancesUpToDate(db);
    QSet<qint64> touched{plan.accountId};
    store::PauseEntryCounting(db); // the recomputation at the end puts the counters back
    store::BulkEntryRoom room(db);
    const QString key = sourceKey(plan.source);
    const QString today = store::dayText(store::Clock::today());
    // 0 means not looked up yet. The category is found or created at the first line that needs it,
    // so a bill without such lines adds none to the book.
    qint64 unsorted[2] = {0, 0};
    std::optional<store::Statement> insert[2];
    for (store::EntryKind k : {store::EntryKind::Income, store::EntryKind::Expense}) {
        insert[int(k)].emplace(
            db.prepare(QStringLiteral("INSERT INTO %1 (f_fenleiid, s_jine, s_userid, s_other, s_zhanghuid, s_date) "
                                      "VALUES (:cat, :amount, :member, :note, :account, :day)")
                           .arg(QLatin1String(store::infoOf(k).entries))));
        insert[int(k)]->bind(":member", plan.memberId).bind(":account", plan.accountId); // kept across runs
    }
    // A key left by a deleted entry, or by a line imported anyway, makes way for the new entry's. Such
    // keys are few: the key is written first, and the old one deleted only when it was in the way.
    auto forget = db.prepare(QStringLiteral("DELETE FROM x_import_seen WHERE x_source = :s AND x_ref = :r"));
    // An insert that meets an existing key is ignored without an error, and db.changes() then
    // returns 0; rememberLine depends on that.
    auto remember = db.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO x_import_seen (x_source, x_ref, x_table, x_entry, x_when, x_account, x_amount, "
        "x_day) VALUES (:s, :r, :t, :e, :w, :a, :m, :d)"));
    forget.bind(":s", key);
    remember.bind(":s", key).bind(":w", today);
    auto transfer = db.prepare(QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney, other, zdate) "
                                              "VALUES (:zh1, :zh2, :money, :other, :day)"));
    for (int i = 0; i < total; ++i) {
        if (i % 500 == 0)
            reportProgress(progress, i, total);
        const PlanLine& l = plan.lines[i];
        if (l.skip != SkipReason::None)
            continue;
        const BillLine& b = plan.bill(l);
        const QString day = store::dayText(b.day);
        // with the account (a transfer's source account), amount and day that other sources find it by
        const auto rememberLine = [&](const char* table, qint64 account) {
            // The key is built from the plan's account even for a transfer, whose source account
            // may be another, because planImport searches with the plan's account.
            // db.lastInsertId() must still be the new entry's id, so no other insert may come
            // between the entry and this call.
            remember.bind(":r", importKey(plan.accountId, b.ref))
                .bind(":t", QLatin1String(table))
                .bind(":e", db.lastInsertId())
                .bind(":a", account)
                .bind(":m", b.amount)
                .bind(":d", day)
                .exec();
            // The old key is in the way: it is deleted and the same insert runs again with the
            // values still bound. If that also changes nothing the import stops, as the entry
            // would be left without a key.
            if (db.changes() == 0) {
                forget.bind(":r", importKey(plan.accountId, b.ref)).exec();
                remember.exec();
                if (db.changes() == 0)
                    throw std::logic_error("an imported line's key could not be remembered");
            }
        };
        if (l.isTransfer()) {
            // as a transfer entered by hand: the two accounts, the amount, the note and the day
            transfer.bind(":zh1", l.transferFrom)
                .bind(":zh2", l.transferTo)
                .bind(":money", b.amount)
                .bind(":other", entryNote(b))
                .bind(":day", day)
                .exec();
            rememberLine("s_zhanghuzz", l.transferFrom);
            // Both ends change their balance, and either may differ from the plan's account.
            touched << l.transferFrom << l.transferTo;
            continue;
        }
        const int k = int(b.kind);
        qint64 category = l.categoryId;
        // The placeholder is exchanged for a real id here, so the entry never stores the
        // placeholder itself.
        if (category == UnsortedCategory) {
            if (unsorted[k] == 0)
                unsorted[k] = unsortedCategory(db, b.kind);
            category = unsorted[k];
        }
        insert[k]
            ->bind(":cat", category)
            .bind(":amount", b.amount)
            .bind(":note", entryNote(b))
            .bind(":day", day)
            .exec();
        room.add(b.amount);
        rememberLine(store::infoOf(b.kind).entries, plan.accountId);
        // The id is a real one by now, so a line the user put under the unsorted category teaches
        // that category as well.
        if (l.chosenByUser && category > 0)
            learnRule(db, b.kind, b.counterparty, b.note, category);
    }
    // The choices are handed on whether or not a line was booked by them, a 0 included, so a later
    // bill can start from the same answers.
    for (auto it = plan.moveChoices.cbegin(); it != plan.moveChoices.cend(); ++it)
        learnMoveRule(db, it.key(), isMoveKind(it.key()), it.value());
    room.finish();
    // If the balances were right, the accounts not written to still are, and summing the touched
    // ones is enough. Otherwise an old difference could sit in any account, so all are summed.
    if (balancesRight)
        store::RecalcAccountBalancesOf(db, touched);
    else
        store::RecalcAccountBalances(db);
    reportProgress(progress, total, total);
    // Entries, keys, rules and balances become visible together; committing earlier could leave
    // entries whose balances were not yet summed.
    tx.commit();
    return summary;
}

} // namespace exchange
