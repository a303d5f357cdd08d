#pragma once

#include "bill.h"
#include "progress.h"
#include "samemoney.h"

#include <QHash>
#include <QMap>
#include <memory>

namespace store {
class Database;
}

namespace exchange {

// Why a line of a bill is not imported.
enum class SkipReason { None, Neutral, Closed, Zero, Duplicate, PossibleDuplicate, Unreadable };
QString skipReasonTitle(SkipReason r); // "不计收支", "交易关闭或退款", ...

// The sub-category an unsorted line goes to: "待分类", created under "导入账单" on the first import
// that needs it.
inline constexpr qint64 UnsortedCategory = -1;
inline constexpr const char* UnsortedCategoryName = "待分类";
inline constexpr const char* UnsortedParentName = "导入账单";

struct SubCategory {
    qint64 id = 0;
    QString name;
    QString parent;
};

// What the import does with one line of the bill. It names the line by its place in the plan's
// copy of the bill's lines instead of holding one of its own: a long bill is held once.
struct PlanLine {
    int billLine = 0; // index in ImportPlan::billLines
    SkipReason skip = SkipReason::None;
    bool chosenByUser = false; // the user picked the sub-category: the import learns a rule from it
    bool anyway = false;       // imported before, and the user imports it again all the same
    qint64 categoryId = UnsortedCategory;
    // What another source's import wrote about the same money: the line is a possible duplicate.
    std::shared_ptr<const SameMoney> sameAs;
    // A move between the family's own accounts: its kind (see moveOf), and when it has an account
    // the transfer it becomes, from → to (0 when the line is no transfer).
    QString moveKind;
    qint64 transferFrom = 0;
    qint64 transferTo = 0;
    bool isTransfer() const { return transferFrom != 0; }
};

// What an import will do, line by line, before anything is written.
struct ImportPlan {
    Source source = Source::GenericCsv;
    QList<BillLine> billLines; // the bill's lines (shared with the bill, not copied)
    QList<PlanLine> lines;
    qint64 accountId = 0;
    qint64 memberId = 0;
    QList<SubCategory> incomeCategories;
    QList<SubCategory> expenseCategories;
    QHash<qint64, QString> accountNames;
    // The accounts the user picked in the preview for moves of a kind ("余额宝") or of a
    // counterparty; planning follows them before the learned rules, and the import learns them.
    QHash<QString, qint64> moveChoices;

    const QList<SubCategory>& categories(store::EntryKind k) const {
        return k == store::EntryKind::Income ? incomeCategories : expenseCategories;
    }
    QString categoryName(store::EntryKind k, qint64 id) const;
    std::optional<qint64> categoryByName(store::EntryKind k, const QString& name) const;
    // The user's choice for one line; only a line that will be imported takes one.
    void choose(int line, qint64 categoryId);
    // Imports a line marked as imported before, or as a possible duplicate, all the same; false for
    // a line of any other kind.
    bool importAnyway(int line);
    QString accountName(qint64 id) const { return accountNames.value(id); }
    const BillLine& bill(const PlanLine& l) const { return billLines[l.billLine]; }
    const BillLine& bill(int line) const { return bill(lines[line]); }
};

// Classifies every line of the bill: skipped ones with their reason (neutral, closed or refunded,
// 0, already imported into this account before or twice in this file, possibly the same money as
// an entry another source's import wrote, unreadable), moves between own accounts that a move rule
// gives an account as transfers, the rest with
// the sub-category of a learned rule, of the source's own category when a sub-category has that
// name, or "待分类". Unreadable lines come first, the others keep the bill's order. The account is
// `accountId` when given, else the one whose name matches the bill's payment method, else the
// first; the member `memberName`, else the first. Reads only; `progress` may cancel it.
ImportPlan planImport(store::Database& db, const Bill& bill, const QString& memberName = QString(),
                      const Progress& progress = {}, qint64 accountId = 0,
                      const QHash<QString, qint64>& moveChoices = {});

// The key a move choice of line `line` is made under: its kind, or its counterparty when it is of
// no known kind; empty when the line can be no move (unreadable, closed, no counterparty).
QString moveChoiceKey(const ImportPlan& plan, const PlanLine& line);

// What happens to a line, as the preview's "处理" column and `mxq-import --list` say it: "导入",
// "转账到 <账户>", "可能重复：" with the other entry, or "跳过：" with the reason.
QString lineActionText(const ImportPlan& plan, const PlanLine& l);

// How many lines of the plan cannot be read.
int unreadableLines(const ImportPlan& plan);

// The account whose name matches the payment method used most in the bill; none when no name does.
std::optional<qint64> accountForMethod(store::Database& db, const Bill& bill);

struct ImportSummary {
    int imported = 0;  // entries and transfers
    int transfers = 0; // of which transfers
    QMap<SkipReason, int> skipped;
    int skippedTotal() const;
};
ImportSummary summarize(const ImportPlan& plan);
// "导入 12 行，跳过 5 行（不计收支 2 行，重复 3 行）。"
QString summaryText(const ImportSummary& s);

// Writes the plan as one transaction: the entries, the imported lines' keys, the learned rules and
// one recomputation of the balances at the end. Checks first that every sub-category still exists
// and that the book's totals stay exact with what it adds. `progress(done, total)` is asked every
// few hundred lines and cancels by returning false. A failure or a cancel leaves the database as
// it was.
ImportSummary runImport(store::Database& db, const ImportPlan& plan, const Progress& progress = {});

} // namespace exchange
