#pragma once

#include "store/entrykind.h"
#include "ui/listpage.h"
#include "ui/page.h"

namespace ui {
class DataGrid;
class SearchBar;
} // namespace ui

namespace bookkeeping {

class DayChart;

// The list page of one kind: entries of a date range and keyword with their total, the daily
// totals of the last 31 days, and the entry dialog to add or change an entry. It opens on today.
class EntryPage : public ui::Page, public ui::ListPage {
    Q_OBJECT
public:
    EntryPage(ui::AppContext& ctx, store::EntryKind kind, QWidget* parent);

    ui::Toolbar* listToolbar() const override;
    ui::DataGrid* listGrid() const override { return grid_; }
    QString listName() const override;
    void searchAgain() override { search(); }
    bool takesBills() const override { return true; }

    // "查询": the list, its total and the chart, from what the toolbar holds.
    void search();

protected:
    void pageShown() override;
    void relayout() override;

private:
    void openDialog(const QString& entryId, const QString& categoryName);
    void addEntry();
    void editEntry();
    void deleteEntry();
    void runSearch();

    store::EntryKind kind_;
    ui::SearchBar* bar_; // sPanel4
    ui::DataGrid* grid_; // DBGridEh1
    DayChart* chart_;    // sPanel1 with DBChart1
};

class TF_shouru : public EntryPage {
    Q_OBJECT
public:
    TF_shouru(ui::AppContext& ctx, QWidget* parent) : EntryPage(ctx, store::EntryKind::Income, parent) {}
};

class TF_zhichu : public EntryPage {
    Q_OBJECT
public:
    TF_zhichu(ui::AppContext& ctx, QWidget* parent) : EntryPage(ctx, store::EntryKind::Expense, parent) {}
};

} // namespace bookkeeping
