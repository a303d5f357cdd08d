#pragma once

#include "bill.h"
#include "progress.h"

#include <QMap>

namespace store {
class Database;
}

namespace exchange {

// Why a line of a bill is not imported.
enum class SkipReason { None, Neutral, Closed, Zero, Duplicate, Unreadable };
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

struct PlanLine {
    BillLine bill;
    SkipReason skip = SkipReason::None;
    qint64 categoryId = UnsortedCategory;
    bool chosenByUser = false; // the user picked the sub-category: the import learns a rule from it
    bool anyway = false;       // imported before, and the user imports it again all the same
};

// What an import will do, line by line, before anything is written.
struct ImportPlan {
    Source source = Source::GenericCsv;
    QList<PlanLine> lines;
    qint64 accountId = 0;
    qint64 memberId = 0;
    QList<SubCategory> incomeCategories;
    QList<SubCategory> expenseCategories;

    const QList<SubCategory>& categories(store::EntryKind k) const {
        return k == store::EntryKind::Income ? incomeCategories : expenseCategories;
    }
    QString categoryName(store::EntryKind k, qint64 id) const;
    std::optional<qint64> categoryByName(store::EntryKind k, const QString& name) const;
    // The user's choice for one line; only a line that will be imported takes one.
    void choose(int line, qint64 categoryId);
    // Imports a line marked as imported before all the same; false for a line of any other kind.
    bool importAnyway(int line);
};

// Classifies every line of the bill: skipped ones with their reason (neutral, closed or refunded,
// 0, already imported into this account before or twice in this file, unreadable), the rest with
// the sub-category of a learned rule, of the source's own category when a sub-category has that
// name, or "待分类". Unreadable lines come first, the others keep the bill's order. The account is
// `accountId` when given, else the one whose name matches the bill's payment method, else the
// first; the member `memberName`, else the first. Reads only; `progress` may cancel it.
ImportPlan planImport(store::Database& db, const Bill& bill, const QString& memberName = QString(),
                      const Progress& progress = {}, qint64 accountId = 0);

// How many lines of the plan cannot be read.
int unreadableLines(const ImportPlan& plan);

// The account whose name matches the payment method used most in the bill; none when no name does.
std::optional<qint64> accountForMethod(store::Database& db, const Bill& bill);

struct ImportSummary {
    int imported = 0;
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
