#pragma once

#include "ui/page.h"

class QPushButton;

namespace ui {
class DataGrid;
}

namespace admin {

// The family members page: the member list with "增加", "修改" and "删除". The last member cannot be
// deleted; deleting a member takes their income and expense entries with them.
class Tf_jtcy : public ui::Page {
    Q_OBJECT
public:
    Tf_jtcy(ui::AppContext& ctx, QWidget* parent);

    void reload();

protected:
    void pageShown() override;
    void relayout() override;

private:
    void addMember();
    void editMember();
    void deleteMember();

    QPushButton* addButton_;
    QPushButton* editButton_;
    QPushButton* deleteButton_;
    ui::DataGrid* grid_;
    bool loaded_ = false;
};

} // namespace admin
