#pragma once

#include "loandirection.h"
#include "loanstore.h"

#include "ui/listpage.h"
#include "ui/page.h"

#include <optional>

namespace ui {
class DataGrid;
class SearchBar;
} // namespace ui

namespace loans {

class RepaymentPanel;

// A loan register page: the loans of a date range, narrowed by a keyword, with what was repaid
// and what remains (and its total), and below them the current loan's repayments.
class LoanPage : public ui::Page, public ui::ListPage {
    Q_OBJECT
public:
    LoanPage(ui::AppContext& ctx, QWidget* parent, LoanDirection direction);

    ui::Toolbar* listToolbar() const override;
    ui::DataGrid* listGrid() const override { return grid_; }
    QString listName() const override;
    void searchAgain() override { search(); }

    LoanDirection direction() const { return direction_; }
    ui::SearchBar* searchBar() const { return bar_; }
    ui::DataGrid* grid() const { return grid_; }
    RepaymentPanel* repayments() const { return panel_; }

    // Lists the loans of the toolbar's range and keyword.
    void search();

protected:
    void pageShown() override;
    void relayout() override;

private:
    void add();
    void edit();
    void remove();
    void openDialog(const QString& editingLoanId);
    void currentRowChanged(int row);
    // After a change to a loan's repayments: recompute it, then list the same loans again with
    // the same loan current.
    void repaymentsChanged(qint64 loanId);
    void runList();
    std::optional<qint64> currentLoanId() const;
    void selectLoan(qint64 id);

    LoanDirection direction_;
    ui::SearchBar* bar_;
    ui::DataGrid* grid_;
    RepaymentPanel* panel_;
    LoanFilter filter_;
    bool refreshing_ = false;
};

class TF_jiechu : public LoanPage {
    Q_OBJECT
public:
    TF_jiechu(ui::AppContext& ctx, QWidget* parent) : LoanPage(ctx, parent, LoanDirection::Lent) {}
};

class TF_jieru : public LoanPage {
    Q_OBJECT
public:
    TF_jieru(ui::AppContext& ctx, QWidget* parent) : LoanPage(ctx, parent, LoanDirection::Borrowed) {}
};

} // namespace loans
