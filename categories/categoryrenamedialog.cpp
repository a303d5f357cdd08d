#include "categoryrenamedialog.h"
#include "categorystore.h"

#include "ui/appcontext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace categories {

namespace {
// Limits what the user types to `limit` characters without cutting a longer text that was put
// into the field: a change is refused only when it makes the text longer than both the limit and
// the text before it.
class TypingLimit : public QValidator {
public:
    // Set it after the field got its starting text.
    TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit), before_(int(edit->text().size())) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { before_ = int(t.size()); });
    }
    State validate(QString& input, int&) const override {
        return input.size() <= limit_ || input.size() <= before_ ? Acceptable : Invalid;
    }

private:
    int limit_;
    int before_;
};
} // namespace

Tf_fledit_dialog::Tf_fledit_dialog(ui::AppContext& ctx, EntryKind kind, qint64 RenameCategoryId,
                                   const QString& RenameCategoryName, QWidget* parent)
    : ui::RecordDialog(parent, QStringLiteral("分类名称修改")), ctx_(ctx), kind_(kind), id_(RenameCategoryId) {
    setObjectName(QStringLiteral("Tf_fledit_dialog"));
    name_ = new QLineEdit(panel());
    name_->setObjectName(QStringLiteral("sEdit1"));
    name_->setMaxLength(32767);
    addRow(QStringLiteral("分类名称："), name_);
    name_->setText(RenameCategoryName);
    name_->setValidator(new TypingLimit(name_, 20));
    setTabOrder(name_, closeButton());
    setTabOrder(closeButton(), saveAndContinueButton());
    setTabOrder(saveAndContinueButton(), saveButton());
    name_->setFocus();
}

bool Tf_fledit_dialog::validate() {
    const QString name = name_->text();
    if (nameTaken(ctx_.db, kind_, name, id_))
        return refuse(name_, QStringLiteral("错误：分类名称不能重复！"));
    if (name.isEmpty()) // not trimmed: a name of blanks is accepted here
        return refuse(name_, QStringLiteral("请输入分类名称"));
    return true;
}

void Tf_fledit_dialog::write() {
    rename(ctx_.db, kind_, id_, name_->text());
}

} // namespace categories
