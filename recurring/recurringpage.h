#pragma once

#include "ui/page.h"

class QPushButton;

namespace ui {
class DataGrid;
class Toolbar;
} // namespace ui

namespace recurring {

// "周期记账": the recurring templates with their rule and next day; add, change, pause or resume,
// delete. Nothing is written to the book here: due occurrences are confirmed in the due window.
class TF_zhouqi : public ui::Page {
    Q_OBJECT
public:
    TF_zhouqi(ui::AppContext& ctx, QWidget* parent);

    ui::DataGrid* grid() const { return grid_; }
    void refresh();

protected:
    void pageShown() override;
    void relayout() override;

private:
    void openDialog(qint64 editingId);
    qint64 currentId() const; // 0 when no row is chosen
    void togglePause();
    void remove();

    ui::Toolbar* toolbar_;
    ui::DataGrid* grid_;
    QPushButton* pauseButton_;
};

} // namespace recurring
