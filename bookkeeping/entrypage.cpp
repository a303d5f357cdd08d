/*
 * Shows the entries of one kind that match the toolbar's dates and keyword, with their sum in the
 * footer and a chart of daily totals. Showing the page, the search button and each change made
 * here end in search(), so list, sum and chart are read anew together. The other buttons run their
 * action inside ui::guard, and search() has its own guard, so it can also be called while an
 * exception is on its way to the caller.
 */
#include "entrypage.h"
#include "daychart.h"
#include "entrydialog.h"
#include "entrykindtraits.h"
#include "entrystore.h"

#include "store/amountlimit.h"
#include "store/day.h"
#include "ui/datagrid.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/searchbar.h"

#include <QPushButton>
#include <memory>

namespace bookkeeping {

EntryPage::EntryPage(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent) : ui::Page(ctx, parent), kind_(kind) {
    const EntryKindTraits& traits = traitsOf(kind);
    setObjectName(QString::fromUtf8(traits.pageClass));
    bar_ = new ui::SearchBar(this);
    grid_ = new ui::DataGrid(this, QStringLiteral("DBGridEh1"));
    const auto& w = traits.columnWidths;
    // The footer calls in this class use these positions, 1 for the date and 3 for the amount, so
    // moving a column means changing them too.
    grid_->setColumns({
        {QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::RowNumber, w[0]},
        {QStringLiteral("s_date"), QStringLiteral("日期"), ui::ColumnKind::Day, w[1]},
        {QStringLiteral("f_name"), QStringLiteral("分类"), ui::ColumnKind::Text, w[2]},
        {QStringLiteral("s_jine"), QStringLiteral("金额"), ui::ColumnKind::Money, w[3]},
        {QStringLiteral("s_name"), QString::fromUtf8(traits.memberColumn), ui::ColumnKind::Text, w[4]},
        {QStringLiteral("z_name"), QStringLiteral("账户"), ui::ColumnKind::Text, w[5]},
        {QStringLiteral("s_other"), QStringLiteral("备注"), ui::ColumnKind::Text, w[6]},
    });
    grid_->setFooterVisible(true);
    chart_ = new DayChart(QString::fromUtf8(traits.chartTitle), this);

    connect(bar_->searchButton(), &QPushButton::clicked, this, [this] { search(); });
    connect(bar_->addButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { addEntry(); }); });
    connect(bar_->editButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { editEntry(); }); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this] { ui::guard(this, [&] { editEntry(); }); });
    connect(bar_->deleteButton(), &QPushButton::clicked, this, [this] { ui::guard(this, [&] { deleteEntry(); }); });
    bar_->bindKeys(this, grid_);
}

ui::Toolbar* EntryPage::listToolbar() const {
    return bar_;
}

QString EntryPage::listName() const {
    return QString::fromUtf8(ui::textOf(kind_).caption);
}

void EntryPage::relayout() {
    ui::layoutToolbarPage(this, bar_, grid_, chart_, 80, 250);
}

void EntryPage::pageShown() {
    const QDate today = store::Clock::today();
    bar_->setRange(today, today);
    grid_->setFooterText(1, QStringLiteral("合计:"));
    search();
}

void EntryPage::search() {
    ui::guard(this, [&] { runSearch(); });
}

void EntryPage::runSearch() {
    const EntrySearch s{bar_->start(), bar_->end(), bar_->keyword()};
    // Cleared first, so that the previous search's sum does not stand if this one fails.
    grid_->setFooterText(3, QString());
    // The sum first: it reads the entries once and tells whether the list has any (a sum too
    // large to show leaves the list to find out by itself).
    std::optional<bool> anyFound;
    try {
        grid_->setFooterSum(3, [&] {
            const SearchTotal total = searchTotal(db(), kind_, s);
            anyFound = total.count > 0;
            return total.sum;
        });
    } catch (...) {
        grid_->clear(); // a failed search leaves the grid empty
        throw;
    }
    grid_->setQuery(searchQuery(db(), kind_, s, anyFound)); // a failed search leaves the grid empty
    // Both ends count: from today minus 30 to today makes 31 days, say 1 to 31 March. The searched
    // dates and keyword play no part in the chart.
    const QDate today = store::Clock::today();
    // a day whose entries no longer sum exactly leaves the chart empty rather than wrong
    if (!store::unlessOverflow([&] { chart_->setTotals(dailyTotals(db(), kind_, today.addDays(-30), today)); }))
        chart_->setTotals({});
}

void EntryPage::openDialog(const QString& entryId, const QString& categoryName) {
    std::unique_ptr<EntryDialog> dialog;
    try {
        // The dialog loads the entry in its constructor and throws when it is gone, so that
        // failure comes here, before exec().
        dialog.reset(traitsOf(kind_).makeEntryDialog(ctx(), entryId, categoryName, this));
    } catch (...) {
        search(); // the entry may have gone meanwhile: show the list as it is
        throw;
    }
    dialog->exec();
    dialog.reset();
    // Runs whatever exec() returned, as the dialog may have saved several entries before it was
    // closed.
    search();
}

void EntryPage::addEntry() {
    openDialog(QString(), QString());
}

void EntryPage::editEntry() {
    const int row = grid_->currentRow();
    if (grid_->rowCount() == 0 || row < 0)
        return;
    // The category name goes along because the dialog takes only the category's id from the loaded
    // entry.
    openDialog(QString::number(grid_->model()->integer(row, QStringLiteral("id"))),
               grid_->model()->text(row, QStringLiteral("f_name")));
}

void EntryPage::deleteEntry() {
    const int row = grid_->currentRow();
    if (grid_->rowCount() == 0 || row < 0)
        return;
    // Read before the question is asked, so the entry deleted is the one that was current at that
    // moment.
    const qint64 id = grid_->model()->integer(row, QStringLiteral("id"));
    if (!ui::msg::confirmDelete(this))
        return;
    bookkeeping::deleteEntry(db(), kind_, id);
    search();
}

} // namespace bookkeeping
