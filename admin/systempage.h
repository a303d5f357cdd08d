#pragma once

#include "ui/page.h"

class QFrame;
class QToolButton;

namespace admin {

// The system page "用户设置": a column of four picture buttons on the left chooses the sub-page
// shown in the panel on the right: "家庭成员", "收入分类", "支出分类", "其它设置". Every click creates
// a fresh sub-page in ctx.currentSubPage; the one it replaces is freed once the new one is in place
// (first, when both are of one class).
class TF_system : public ui::Page {
    Q_OBJECT
public:
    TF_system(ui::AppContext& ctx, QWidget* parent);

protected:
    void pageShown() override;
    void relayout() override;

private:
    enum class Sub { Members, IncomeCategories, ExpenseCategories, Settings };
    void openSubPage(Sub which);
    QWidget* createSubPage(Sub which);

    QFrame* subNavigation_;
    QFrame* subPageArea_;
    QToolButton* membersButton_;
};

} // namespace admin
