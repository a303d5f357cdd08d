#pragma once

#include "store/entrykind.h"
#include "ui/recorddialog.h"

class QLineEdit;

namespace ui {
struct AppContext;
}

namespace categories {

// "分类名称修改": renames one category of either level of its kind. "保存并继续添加" stores the
// name and stays open for
// another correction; "保存" stores it and closes.
class Tf_fledit_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // RenameCategoryId and RenameCategoryName: the category to rename and its current name, which
    // the name field sEdit1 shows (in full, even beyond the 20 characters the user may type).
    Tf_fledit_dialog(ui::AppContext& ctx, store::EntryKind kind, qint64 RenameCategoryId,
                     const QString& RenameCategoryName, QWidget* parent);

protected:
    bool validate() override;
    void write() override;

private:
    ui::AppContext& ctx_;
    store::EntryKind kind_;
    qint64 id_;
    QLineEdit* name_; // sEdit1
};

} // namespace categories
