/*
 * Holds the table names, class names and wording of the two loan directions as two constant
 * records, and traits() picks one. Pages and dialogs read their texts from here, so they need few
 * branches of their own.
 */
#include "loandirection.h"

namespace loans {

namespace {
// The borrowed dialog pads its two-character words wider than the lent one.
constexpr LoanTraits Lent{
    .loanTable = "s_jie_c",
    .repaymentTable = "s_jie_c_h",
    .pageClass = "TF_jiechu",
    .caption = "借出",
    .memberTitle = "放款人",
    .counterpartTitle = "借给谁",
    .yellowFooter = false,
    .dialogClass = "Tf_jiechu_dialog",
    .dialogCaption = "借出记账",
    .listName = "借出列表",
    .memberLabel = "放款人：",
    .counterpartLabel = "借给谁：",
    .dateLabel = "日  期：",
    .accountLabel = "账  户：",
    .amountLabel = "金  额：",
    .noteLabel = "备  注：",
    .repaymentDialogClass = "Tf_jiechu_h",
    .repaymentDialogCaption = "借出还款",
};
// Designated initialisers must follow the field order of LoanTraits; a text left out would compile
// as a null pointer.
constexpr LoanTraits Borrowed{
    .loanTable = "s_jie_r",
    .repaymentTable = "s_jie_r_h",
    .pageClass = "TF_jieru",
    .caption = "借入",
    .memberTitle = "借款人",
    .counterpartTitle = "向谁借",
    .yellowFooter = true,
    .dialogClass = "Tf_jieru_dialog",
    .dialogCaption = "借入记账",
    .listName = "借入列表",
    .memberLabel = "借款人：",
    .counterpartLabel = "向谁借：",
    .dateLabel = "日     期：",
    .accountLabel = "账     户：",
    .amountLabel = "金     额：",
    .noteLabel = "备     注：",
    .repaymentDialogClass = "Tf_jieru_h",
    .repaymentDialogCaption = "借入还款",
};
} // namespace

// The reference is to a constant with static lifetime, so callers may keep it. Any value other
// than Lent gives the borrowed record.
const LoanTraits& traits(LoanDirection direction) {
    return direction == LoanDirection::Lent ? Lent : Borrowed;
}

} // namespace loans
