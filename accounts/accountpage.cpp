/*
 * Runs the account list: toolbar, grid and chart are wired together around refresh, which
 * recomputes the stored figures, reloads the grid and fills the footer. Adding, editing and
 * deleting all lead back to it. A change of the current row makes the chart read the monthly work
 * table, so that table has to be rebuilt before the grid gets its query. The handlers connected to
 * signals run inside ui::guard.
 */
#include "accountpage.h"
#include "accountchart.h"
#include "accountdialog.h"
#include "accountstore.h"

#include "store/amountlimit.h"
#include "store/day.h"
#include "store/recalc.h"
#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/listkeys.h"
#include "ui/messages.h"
#include "ui/toolbar.h"

#include <QPushButton>
#include <QTimer>

namespace accounts {

namespace {
// Grid columns in display order; the footer refers to them by position.
enum Col { Number, Name, Opening, Income, Expense, Loans, Repayments, Transfers, Balance, Note };
} // namespace

TF_zhanghu::TF_zhanghu(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_zhanghu"));
    toolbar_ = new ui::Toolbar(this);
    QPushButton* add = toolbar_->addButton(QStringLiteral("增加"), QStringLiteral("sSpeedButton2"));
    QPushButton* edit = toolbar_->addButton(QStringLiteral("修改"), QStringLiteral("sSpeedButton4"));
    QPushButton* del = toolbar_->addButton(QStringLiteral("删除"), QStringLiteral("sSpeedButton5"));
    search_ = toolbar_->addButton(QStringLiteral("查询"), QStringLiteral("sSpeedButton6"));
    search_->hide();
    toolbar_->addStretch();

    grid_ = new ui::DataGrid(this);
    // The entries must keep the order of Col, since a footer sum is placed by position: Opening is
    // 2, the third entry, and Balance is 8, the ninth. The first string of an entry is the name
    // under which the row's value is read elsewhere on this page.
    grid_->setColumns({
        {QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::RowNumber, 40},
        {QStringLiteral("z_name"), QStringLiteral("账户名称"), ui::ColumnKind::Text, 110},
        {QStringLiteral("z_zero"), QStringLiteral("初始金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("z_shouru"), QStringLiteral("收入"), ui::ColumnKind::Money, 80},
        {QStringLiteral("z_zhichu"), QStringLiteral("支出"), ui::ColumnKind::Money, 80},
        {QStringLiteral("z_jie"), QStringLiteral("借款"), ui::ColumnKind::Money, 80},
        {QStringLiteral("z_huan"), QStringLiteral("还款"), ui::ColumnKind::Money, 80},
        {QStringLiteral("z_zhuangzhang"), QStringLiteral("转账"), ui::ColumnKind::Money, 80},
        {QStringLiteral("z_yue"), QStringLiteral("余额"), ui::ColumnKind::Money, 90},
        {QStringLiteral("z_other"), QStringLiteral("备注"), ui::ColumnKind::Text, 120},
    });
    grid_->setTitleHeight(25);
    grid_->setRowHeight(25);

    chart_ = new AccountChart(this);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    // Without this the list would be reloaded every 800 ms instead of once.
    timer_->setSingleShot(true);
    timer_->setInterval(800);

    // this-> is needed here and for edit: the local buttons of the same names hide the methods.
    connect(add, &QPushButton::clicked, this, [this] { ui::guard(this, [this] { this->add(); }); });
    connect(edit, &QPushButton::clicked, this, [this] { ui::guard(this, [this] { this->edit(); }); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this] { ui::guard(this, [this] { this->edit(); }); });
    connect(del, &QPushButton::clicked, this, [this] { ui::guard(this, [this] { remove(); }); });
    connect(search_, &QPushButton::clicked, this, [this] { ui::guard(this, [this] { refresh(); }); });
    ui::bindListKeys(this, grid_, {add, edit, del, nullptr, [this] { ui::guard(this, [this] { refresh(); }); }});
    connect(timer_, &QTimer::timeout, this, [this] { ui::guard(this, [this] { refresh(); }); });
    connect(grid_, &ui::DataGrid::currentRowChanged, this,
            [this](int row) { ui::guard(this, [&] { currentRowChanged(row); }); });
    // The timeout is delivered by the event loop, so all connections above exist when the first
    // refresh runs and the first row can draw its chart.
    timer_->start();
}

void TF_zhanghu::searchAgain() {
    ui::guard(this, [this] { refresh(); });
}

// Runs no query: only the footer's label appears here, and the sums come with refresh.
void TF_zhanghu::pageShown() {
    setFooter();
}

void TF_zhanghu::relayout() {
    ui::layoutToolbarPage(this, toolbar_, grid_, chart_, 5, 250);
}

void TF_zhanghu::setFooter() {
    grid_->setFooterVisible(true);
    grid_->setFooterText(Name, QStringLiteral("合计:"));
}

// The order matters: balances are recomputed before they are listed and added up, and the chart's
// table is rebuilt before setQuery, because the row that becomes current reads it at once.
void TF_zhanghu::refresh() {
    // Amounts stored before the limit existed may no longer sum in 64 bits: the accounts are still
    // listed (to be corrected or deleted), with the totals refused and a word about the balances.
    const bool balancesExact = store::unlessOverflow([this] { store::RecalcAccountBalances(db()); });
    // The result is not used: an overflow in the chart's sums has no bearing on the list or the
    // footer.
    store::unlessOverflow([this] { rebuildChartTable(db(), store::Clock::today()); });
    setFooter();
    grid_->setQuery(accountList(db())); // the first row becomes current and draws its chart
    AccountTotals t;
    // the totals add up the stored balances: out of date ones give no total either
    const bool totalsExact = store::unlessOverflow([&] { t = accountTotals(db()); }) && balancesExact;
    // After a failed total t may still hold its initial values; they are not shown, because the
    // loop then marks the columns as overflowed. One query yields all seven sums, so they are
    // shown or refused together.
    const std::pair<Col, store::Money> sums[] = {
        {Opening, t.opening},       {Income, t.income},       {Expense, t.expense}, {Loans, t.loans},
        {Repayments, t.repayments}, {Transfers, t.transfers}, {Balance, t.balance}};
    for (const auto& [col, sum] : sums) {
        if (totalsExact)
            grid_->setFooterSum(col, sum);
        else
            grid_->setFooterOverflow(col);
    }
    // Comes last, so that the list is already filled when the message opens.
    if (!balancesExact)
        ui::msg::info(this, QStringLiteral("有的账户金额合计太大，无法准确计算余额，列表中的余额可能不是最新的。"
                                           "请修改或删除金额过大的记录。"));
}

// 0 stands for "no current row"; callers that act on the id have to rule that case out.
qint64 TF_zhanghu::currentId() const {
    const int row = grid_->currentRow();
    return row < 0 ? 0 : grid_->model()->integer(row, QStringLiteral("id"));
}

// A negative row means that no row is current, and the chart is emptied. Otherwise the figures are
// looked up by id and the name serves only as the title, so two accounts of the same name keep
// separate charts.
void TF_zhanghu::currentRowChanged(int row) {
    if (row < 0) {
        chart_->showAccount(QString(), {});
        return;
    }
    const QString name = grid_->model()->text(row, QStringLiteral("z_name"));
    chart_->showAccount(name, monthlyFigures(db(), grid_->model()->integer(row, QStringLiteral("id"))));
}

// The inner block destroys the dialog before the list is reloaded. The result of exec() is not
// consulted: the dialog can save and stay open, so even a cancelled one may have added accounts.
void TF_zhanghu::add() {
    {
        Tf_zhanghu_dialog dialog(db(), AccountHandOver{}, this);
        dialog.exec();
    }
    refresh();
}

void TF_zhanghu::edit() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const ui::QueryModel* m = grid_->model();
    // The values come from the grid's row, not from a new query. The opening amount travels as
    // editable text, which the dialog parses back into a sum.
    AccountHandOver handOver{QString::number(m->integer(row, QStringLiteral("id"))),
                             m->text(row, QStringLiteral("z_name")), m->money(row, QStringLiteral("z_zero")).toEdit(),
                             m->text(row, QStringLiteral("z_other"))};
    {
        Tf_zhanghu_dialog dialog(db(), handOver, this);
        dialog.exec();
    }
    refresh();
}

// The id is read before the question is asked, so the answer applies to the account that was
// current then, even if the list reloads meanwhile. The row check keeps an id of 0 from reaching
// deleteAccount.
void TF_zhanghu::remove() {
    const qint64 id = currentId();
    if (grid_->currentRow() < 0)
        return;
    if (!ui::msg::confirmDelete(this))
        return;
    deleteAccount(db(), id);
    refresh();
}

} // namespace accounts
