#include "entrykindtraits.h"
#include "entrydialog.h"

namespace bookkeeping {

namespace {
template <typename Dialog>
EntryDialog* makeEntry(ui::AppContext& ctx, const QString& id, const QString& categoryName, QWidget* parent) {
    return new Dialog(ctx, id, categoryName, parent);
}

const EntryKindTraits Income{store::EntryKind::Income,
                             "Tf_shouru_dialog",
                             "收入记账",
                             "收款 人：",
                             60,
                             "TF_shouru",
                             "收款人",
                             "最近30天收入变动情况",
                             {21, 50, 79, 51, 57, 73, 145},
                             &makeEntry<Tf_shouru_dialog>};

const EntryKindTraits Expense{store::EntryKind::Expense,
                              "Tf_zhichu_dialog",
                              "支出记账",
                              "付款 人：",
                              30,
                              "TF_zhichu",
                              "付款人",
                              "最近30天支出变动情况",
                              {21, 50, 78, 53, 56, 75, 145},
                              &makeEntry<Tf_zhichu_dialog>};
} // namespace

const EntryKindTraits& traitsOf(store::EntryKind kind) {
    return kind == store::EntryKind::Income ? Income : Expense;
}

} // namespace bookkeeping
