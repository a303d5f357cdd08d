#pragma once

#include "ui/listpage.h"
#include "ui/page.h"

class QPushButton;
class QTimer;

namespace ui {
class DataGrid;
class Toolbar;
} // namespace ui

namespace accounts {

class AccountChart;

// "账户信息": every account with its opening amount, computed totals and balance (newest first),
// column sums in the footer, and under the list the six-month chart of the current account.
// The list loads 800 ms after the page is created; each reload first recomputes the balances and
// the chart's work table.
class TF_zhanghu : public ui::Page, public ui::ListPage {
    Q_OBJECT
public:
    TF_zhanghu(ui::AppContext& ctx, QWidget* parent);

    ui::Toolbar* listToolbar() const override { return toolbar_; }
    ui::DataGrid* listGrid() const override { return grid_; }
    QString listName() const override { return QStringLiteral("账户信息"); }
    void searchAgain() override;

    ui::DataGrid* grid() const { return grid_; }
    AccountChart* chart() const { return chart_; }

    // The refresh of the hidden "查询" button.
    void refresh();

protected:
    void pageShown() override;
    void relayout() override;

private:
    void setFooter();
    void add();
    void edit();
    void remove();
    void currentRowChanged(int row);
    qint64 currentId() const;

    ui::Toolbar* toolbar_;
    QPushButton* search_;
    ui::DataGrid* grid_;
    AccountChart* chart_;
    QTimer* timer_;
};

} // namespace accounts
