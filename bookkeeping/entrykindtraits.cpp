/*
 * Holds the two constant tables behind traitsOf(), which the screens ask for what depends on the
 * kind.
 */
#include "entrykindtraits.h"
#include "entrydialog.h"

#include "ui/entrykindtext.h"
#include "ui/pageregistry.h"

namespace bookkeeping {

namespace {
// Gives both dialog constructors one signature, since a constructor's address cannot be stored in
// makeEntryDialog.
template <typename Dialog>
EntryDialog* makeEntry(ui::AppContext& ctx, const QString& id, const QString& categoryName, QWidget* parent) {
    return new Dialog(ctx, id, categoryName, parent);
}

// columnWidths follows the order of EntryPage's columns: 21 is for the row number, 79 for the
// category, 145 for the note.
const EntryKindTraits Income{
    .kind = store::EntryKind::Income,
    .dialogClass = "Tf_shouru_dialog",
    .dialogCaption = "收入记账",
    .memberLabel = "收款 人：",
    .frequentDays = 60,
    .pageClass = ui::pages::Income,
    .memberColumn = ui::IncomeText.memberCaption,
    .chartTitle = "最近30天收入变动情况",
    .columnWidths = {21, 50, 79, 51, 57, 73, 145},
    .makeEntryDialog = &makeEntry<Tf_shouru_dialog>,
};

const EntryKindTraits Expense{
    .kind = store::EntryKind::Expense,
    .dialogClass = "Tf_zhichu_dialog",
    .dialogCaption = "支出记账",
    .memberLabel = "付款 人：",
    .frequentDays = 30,
    .pageClass = ui::pages::Expense,
    .memberColumn = ui::ExpenseText.memberCaption,
    .chartTitle = "最近30天支出变动情况",
    .columnWidths = {21, 50, 78, 53, 56, 75, 145},
    .makeEntryDialog = &makeEntry<Tf_zhichu_dialog>,
};
} // namespace

// A kind other than Income gets the Expense table.
const EntryKindTraits& traitsOf(store::EntryKind kind) {
    return kind == store::EntryKind::Income ? Income : Expense;
}

} // namespace bookkeeping
