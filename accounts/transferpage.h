#pragma once

#include "ui/listpage.h"
#include "ui/page.h"

namespace ui {
class DataGrid;
class SearchBar;
} // namespace ui

namespace accounts {

// "转账": the transfers of a date range (the last 30 days when the page opens), narrowed by an
// optional keyword over both account names and the note, with their total in the footer.
class TF_zhzz : public ui::Page, public ui::ListPage {
    Q_OBJECT
public:
    TF_zhzz(ui::AppContext& ctx, QWidget* parent);

    ui::Toolbar* listToolbar() const override;
    ui::DataGrid* listGrid() const override { return grid_; }
    QString listName() const override { return QStringLiteral("转账"); }
    void searchAgain() override { search(); }

    ui::DataGrid* grid() const { return grid_; }
    ui::SearchBar* searchBar() const { return bar_; }

    void search();

protected:
    void pageShown() override;
    void relayout() override;

private:
    void openDialog(const QString& editingTransferId);
    void edit();
    void remove();

    ui::SearchBar* bar_;
    ui::DataGrid* grid_;
};

} // namespace accounts
