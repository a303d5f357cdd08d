/*
 * Lets the user choose another top-level category for one sub-category and stores the choice. The
 * constructor reduces the base dialog to a single save button and fills the combo box, validate()
 * refuses a missing choice, and write() passes on the id kept in the chosen item's data. write()
 * makes no check of its own, so it needs validate() to have succeeded first.
 */
#include "categorymovedialog.h"
#include "categorystore.h"

#include "ui/appcontext.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace categories {

Tf_flmove_dialog::Tf_flmove_dialog(ui::AppContext& ctx, EntryKind kind, qint64 MoveCategoryId,
                                   const QString& MoveCategoryName, const QString& MoveCurrentParentName,
                                   QWidget* parent)
    : ui::RecordDialog(parent, QStringLiteral("小分类移动")), ctx_(ctx), kind_(kind), id_(MoveCategoryId) {
    setObjectName(QStringLiteral("Tf_flmove_dialog"));
    // Two buttons: "关闭" (sSpeedButton5) and "保存" (sSpeedButton2), which keeps the dialog open.
    saveButton()->hide();
    saveAndContinueButton()->setText(QStringLiteral("保存"));
    saveAndContinueButton()->setAccessibleName(QStringLiteral("保存"));
    saveAndContinueButton()->setProperty("primary", true);
    saveAndContinueButton()->setMinimumWidth(80);

    prompt_ = new QLabel(panel());
    prompt_->setObjectName(QStringLiteral("Label4"));
    prompt_->setWordWrap(true);
    prompt_->setText(QStringLiteral("你可移动小类：【 %1 】到下面选择的大类里").arg(MoveCategoryName));
    parents_ = new QComboBox(panel());
    parents_->setObjectName(QStringLiteral("sComboBox1"));
    parents_->setEditable(false);
    parents_->setAccessibleName(prompt_->text());
    form()->addRow(prompt_);
    form()->addRow(parents_);

    for (const store::NamedId& c : store::topLevelCategories(ctx_.db, kind_))
        parents_->addItem(c.name, c.id);
    // findText gives -1 for a name that is not in the list. Nothing is selected then, and
    // validate() refuses until the user picks a category.
    parents_->setCurrentIndex(parents_->findText(MoveCurrentParentName, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool Tf_flmove_dialog::validate() {
    if (parents_->currentIndex() >= 0)
        return true;
    return refuse(parents_, QStringLiteral("请选择要移入的大类！"));
}

void Tf_flmove_dialog::write() {
    moveSubCategory(ctx_.db, kind_, id_, parents_->currentData().toLongLong());
}

} // namespace categories
