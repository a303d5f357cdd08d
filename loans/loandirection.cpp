#include "loandirection.h"

#include "ui/datagrid.h"

namespace loans {

namespace {
// The borrowed dialog pads its two-character words wider than the lent one.
constexpr LoanTraits Lent{
    "s_jie_c",  "s_jie_c_h", "TF_jiechu", "放款人",   "借给谁",   false,      "Tf_jiechu_dialog", "借出记账",
    "放款人：", "借给谁：",  "日  期：",  "账  户：", "金  额：", "备  注：", "Tf_jiechu_h",      "借出还款",
};
constexpr LoanTraits Borrowed{
    "s_jie_r",  "s_jie_r_h", "TF_jieru",    "借款人",      "向谁借",      true,          "Tf_jieru_dialog", "借入记账",
    "借款人：", "向谁借：",  "日     期：", "账     户：", "金     额：", "备     注：", "Tf_jieru_h",      "借入还款",
};
} // namespace

const LoanTraits& traits(LoanDirection direction) {
    return direction == LoanDirection::Lent ? Lent : Borrowed;
}

QColor footerColor(LoanDirection direction, const QColor& windowColor) {
    return traits(direction).yellowFooter ? ui::DataGrid::footerYellow() : windowColor;
}

} // namespace loans
