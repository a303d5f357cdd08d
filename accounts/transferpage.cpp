/*
 * Lists the transfers of a date range with their total and lets the user add, edit and delete
 * them. pageShown sets the range and runs a search; later searches take whatever the search bar
 * holds at that moment. Every completed change leads back to search, so the list and the footer
 * are renewed together under the current filter.
 */
#include "transferpage.h"
#include "transferdialog.h"
#include "transferstore.h"

#include "store/day.h"
#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/searchbar.h"

#include <QLineEdit>
#include <QPushButton>

namespace accounts {

namespace {
// Positions in the column list given to the grid. Day and Amount place the footer's label and sum,
// so a column moved there has to move here too.
enum Col { Number, Day, From, To, Amount, Note };
} // namespace

TF_zhzz::TF_zhzz(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_zhzz"));
    bar_ = new ui::SearchBar(this);
    bar_->keywordEdit()->setMaxLength(18);
    grid_ = new ui::DataGrid(this);
    // z1_name and z2_name are aliases set by searchTransfers for the paying and the receiving
    // account.
    grid_->setColumns({
        {QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::Integer, 50},
        {QStringLiteral("zdate"), QStringLiteral("转账日期"), ui::ColumnKind::Day, 90},
        {QStringLiteral("z1_name"), QStringLiteral("转出账户"), ui::ColumnKind::Text, 110},
        {QStringLiteral("z2_name"), QStringLiteral("转入账户"), ui::ColumnKind::Text, 110},
        {QStringLiteral("zxmoney"), QStringLiteral("转账金额"), ui::ColumnKind::Money, 90},
        {QStringLiteral("other"), QStringLiteral("备注"), ui::ColumnKind::Text, 220},
    });
    grid_->setTitleHeight(25);
    grid_->setRowHeight(25);

    connect(bar_->searchButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [this] { search(); }); });
    // The empty id puts the dialog into new mode.
    connect(bar_->addButton(), &QPushButton::clicked, this,
            [this] { ui::guard(this, [this] { openDialog(QString()); }); });
    connect(bar_->editButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [this] { edit(); }); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this] { ui::guard(this, [this] { edit(); }); });
    connect(bar_->deleteButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [this] { remove(); }); });
    bar_->bindKeys(this, grid_);
}

// Defined here because the conversion to Toolbar needs the full SearchBar type, which the header
// only declares.
ui::Toolbar* TF_zhzz::listToolbar() const {
    return bar_;
}

// Puts the range back to the last 30 days each time it runs, replacing dates chosen earlier: on 31
// March it starts at 1 March. today is read once, so both ends belong to the same day even around
// midnight.
void TF_zhzz::pageShown() {
    ui::guard(this, [this] {
        grid_->setFooterVisible(true);
        grid_->setFooterText(Day, QStringLiteral("合计:"));
        const QDate today = store::Clock::today();
        bar_->setRange(today.addDays(-30), today);
        search();
    });
}

void TF_zhzz::relayout() {
    ui::layoutToolbarPage(this, bar_, grid_, nullptr, 80);
}

// One filter serves both the list and the total, so the sum matches the rows. The total is passed
// as a callable that refers to the local filter, so it must be run before this method returns.
void TF_zhzz::search() {
    const TransferFilter filter{bar_->start(), bar_->end(), bar_->keyword()};
    grid_->setQuery(searchTransfers(db(), filter));
    grid_->setFooterSum(Amount, [&] { return transferTotal(db(), filter); });
}

// The dialog is destroyed before the search. The list is reloaded however it was closed, as
// several transfers may have been saved before that.
void TF_zhzz::openDialog(const QString& editingTransferId) {
    {
        Tf_zhzz_dialog dialog(db(), editingTransferId, this);
        dialog.exec();
    }
    search();
}

void TF_zhzz::edit() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    openDialog(QString::number(grid_->model()->integer(row, QStringLiteral("id"))));
}

void TF_zhzz::remove() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    if (!ui::msg::confirmDelete(this))
        return;
    deleteTransfer(db(), grid_->model()->integer(row, QStringLiteral("id")));
    search();
}

} // namespace accounts
