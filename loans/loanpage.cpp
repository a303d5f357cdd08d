/*
 * Runs the page that lists the loans of one direction above the repayments of the selected one.
 * search() copies the toolbar's dates and keyword into filter_, and runList() feeds both the grid
 * and its footer sum from that copy. A change of row goes to the repayment panel; a change of
 * repayments comes back through repaymentsChanged(), which recalculates the loan and rebuilds the
 * list. Adding, editing and deleting end in a new search, so the grid shows what the database
 * holds.
 */
#include "loanpage.h"
#include "loandialog.h"
#include "repaymentpanel.h"

#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/searchbar.h"

#include "store/day.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

namespace loans {

namespace {
// Positions in the setColumns() list, counted from 0: 1 is j_date and 4 is j_yuMoney. Reordering
// the columns means changing these too.
constexpr int DateColumn = 1;
constexpr int RemainingColumn = 4;
} // namespace

LoanPage::LoanPage(ui::AppContext& ctx, QWidget* parent, LoanDirection direction)
    : Page(ctx, parent), direction_(direction) {
    const LoanTraits& t = traits(direction);
    setObjectName(QString::fromLatin1(t.pageClass));
    bar_ = new ui::SearchBar(this);
    bar_->keywordEdit()->setMaxLength(18);

    grid_ = new ui::DataGrid(this, QStringLiteral("DBGridEh1"));
    grid_->view()->setAccessibleName(QString::fromUtf8(t.listName));
    grid_->setColumns({
        {QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::RowNumber, 40},
        {QStringLiteral("j_date"), QStringLiteral("借款日期"), ui::ColumnKind::Day, 80},
        {QStringLiteral("j_chuMoney"), QStringLiteral("借款金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("j_ruMoney"), QStringLiteral("还款金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("j_yuMoney"), QStringLiteral("剩余金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("s_name"), QString::fromUtf8(t.memberTitle), ui::ColumnKind::Text, 65},
        {QStringLiteral("j_jiege"), QString::fromUtf8(t.counterpartTitle), ui::ColumnKind::Text, 70},
        {QStringLiteral("j_shoudate"), QStringLiteral("预还款日期"), ui::ColumnKind::Day, 80},
        {QStringLiteral("z_name"), QStringLiteral("账户"), ui::ColumnKind::Text, 70},
        {QStringLiteral("j_other"), QStringLiteral("备注"), ui::ColumnKind::Text, 150},
    });

    panel_ = new RepaymentPanel(this, db(), direction);

    connect(bar_->addButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { add(); }); });
    connect(bar_->editButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { edit(); }); });
    connect(bar_->deleteButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { remove(); }); });
    connect(bar_->searchButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { search(); }); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this] { ui::guard(this, [&] { edit(); }); });
    bar_->bindKeys(this, grid_);
    // Connected after panel_ is created, since the handler uses it.
    connect(grid_, &ui::DataGrid::currentRowChanged, this,
            [this](int row) { ui::guard(this, [&] { currentRowChanged(row); }); });
    connect(panel_, &RepaymentPanel::repaymentsChanged, this,
            [this](qint64 loanId) { ui::guard(this, [&] { repaymentsChanged(loanId); }); });
}

ui::Toolbar* LoanPage::listToolbar() const {
    return bar_;
}

QString LoanPage::listName() const {
    return QString::fromUtf8(traits(direction_).caption);
}

void LoanPage::pageShown() {
    ui::guard(this, [&] {
        grid_->clearFooter();
        grid_->setFooterColor(traits(direction_).yellowFooter ? ui::DataGrid::footerYellow()
                                                              : palette().color(QPalette::Window));
        grid_->setFooterText(DateColumn, QStringLiteral("合计:"));
        grid_->setFooterVisible(true);
        const QDate today = store::Clock::today();
        // Must come before search(), which reads the range back. On 31 March it starts at 1 March.
        // Showing the page again sets the range anew.
        bar_->setRange(today.addDays(-30), today);
        search();
    });
}

void LoanPage::relayout() {
    ui::layoutToolbarPage(this, bar_, grid_, panel_, 80, 225);
}

void LoanPage::search() {
    // A copy, so that runList() can repeat the last search even when the toolbar has been edited
    // since.
    filter_ = LoanFilter{bar_->start(), bar_->end(), bar_->keyword()};
    runList();
}

void LoanPage::runList() {
    grid_->setQuery(searchLoans(db(), direction_, filter_));
    // The lambda reads filter_ when the grid calls it, so the sum follows the same conditions as
    // the rows. It is computed by a query of its own, not from the rows loaded so far.
    grid_->setFooterSum(RemainingColumn, [this] { return sumRemaining(db(), direction_, filter_); });
}

std::optional<qint64> LoanPage::currentLoanId() const {
    const int row = grid_->currentRow();
    if (row < 0)
        return std::nullopt;
    return grid_->model()->integer(row, QStringLiteral("id"));
}

void LoanPage::selectLoan(qint64 id) {
    ui::QueryModel* m = grid_->model();
    for (int row = 0;; ++row) {
        // The model loads rows in portions. If 256 are loaded and the loan is in row 300, reaching
        // row 256 fetches the next portion and the search goes on. The second check ends it when a
        // fetch brings nothing, so no row past the end is read. A loan that is not found leaves
        // the selection alone.
        if (row >= m->rowCount()) {
            if (!m->canFetchMore())
                return;
            m->fetchMore();
            if (row >= m->rowCount())
                return;
        }
        if (m->integer(row, QStringLiteral("id")) == id) {
            grid_->selectRow(row);
            return;
        }
    }
}

void LoanPage::currentRowChanged(int row) {
    // While repaymentsChanged() rebuilds the list, the selection passes through rows nobody chose;
    // the panel is told the final one afterwards.
    if (refreshing_)
        return;
    // An empty list leaves the repayments shown as they were.
    panel_->setCurrentLoan(row < 0 ? std::nullopt : currentLoanId());
}

void LoanPage::repaymentsChanged(qint64 loanId) {
    // Comes before the list is run again, so that the grid reads the new repaid amount. The id is
    // the one the panel reported, which need not be the current row's.
    RecalcLoanRepaid(db(), direction_, loanId);
    // Remembered now because the new query replaces the rows and with them the selection.
    const auto current = currentLoanId();
    refreshing_ = true;
    try {
        runList();
        if (current)
            selectLoan(*current);
    } catch (...) {
        // Left set, the flag would cut the panel off from every later row change.
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
    const auto now = currentLoanId();
    panel_->setCurrentLoan(now);
    // With no loan selected, setCurrentLoan() leaves the old repayments on show, so they are
    // reloaded explicitly.
    if (!now)
        panel_->reload();
}

void LoanPage::openDialog(const QString& editingLoanId) {
    std::unique_ptr<LoanDialog> dialog(createLoanDialog(direction_, this, db(), editingLoanId));
    dialog->exec();
    // Deleted here, as the page is its parent and would otherwise keep it for as long as it lives.
    // The search runs whatever exec() returned: the dialog may have saved several loans before it
    // was closed.
    dialog.reset();
    search();
}

void LoanPage::add() {
    openDialog(QString());
}

void LoanPage::edit() {
    const auto id = currentLoanId();
    if (!id)
        return;
    openDialog(QString::number(*id));
}

void LoanPage::remove() {
    const auto id = currentLoanId();
    if (!id)
        return;
    const QString hasRepayments = QStringLiteral("请先删除该借款的【还款明细】！");
    // Checked before the question, so that nobody confirms a deletion that is then refused.
    // deleteLoan() can still return false afterwards, which gets the same message, and the list is
    // reloaded in either case.
    if (loanHasRepayments(db(), direction_, *id)) {
        ui::msg::info(this, hasRepayments);
        return;
    }
    if (!ui::msg::confirmDelete(this))
        return;
    if (!deleteLoan(db(), direction_, *id))
        ui::msg::info(this, hasRepayments);
    search();
}

} // namespace loans
