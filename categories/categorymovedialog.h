#pragma once

#include "store/entrykind.h"
#include "ui/recorddialog.h"

class QComboBox;
class QLabel;

namespace ui {
struct AppContext;
}

namespace categories {

// "小分类移动": hangs a sub-category under another top-level category of its kind. "保存"
// (sSpeedButton2) stores the move and leaves the dialog open.
class Tf_flmove_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // MoveCategoryId and MoveCategoryName: the sub-category, named in the prompt Label4;
    // MoveCurrentParentName: its present top-level category, preselected in sComboBox1.
    Tf_flmove_dialog(ui::AppContext& ctx, store::EntryKind kind, qint64 MoveCategoryId, const QString& MoveCategoryName,
                     const QString& MoveCurrentParentName, QWidget* parent);

protected:
    bool validate() override;
    void write() override;

private:
    ui::AppContext& ctx_;
    store::EntryKind kind_;
    qint64 id_;
    QLabel* prompt_;     // Label4
    QComboBox* parents_; // sComboBox1, each item's data is the category id
};

} // namespace categories
