/*
 * Adds or edits a family member, with an empty member id meaning a new one. Typed passwords pass
 * through a validator that filters them in place, validate checks the required fields, and write
 * stores the record through the members functions. When an edit changes the name or the password,
 * write also calls the forgetPassword callback under the name the member had before.
 */
#include "memberdialog.h"
#include "members.h"

#include "store/password.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace admin {

namespace {

// Keeps ASCII letters and digits only: a typed key of any other kind is dropped, and pasted or
// composed text keeps its letters and digits.
class PasswordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        // Taken before input is overwritten, because the new cursor position is the number of kept
        // characters to its left. With ab-cd and the cursor at 4, the text becomes abcd and the
        // cursor 3, still behind the c.
        const QString before = input.left(pos);
        input = members::passwordCharsOnly(input).left(members::PasswordMaxLength);
        pos = std::min<int>(members::passwordCharsOnly(before).size(), input.size());
        // Acceptable makes the line edit take the filtered text. Invalid would discard the whole
        // edit, including the letters and digits of a paste.
        return Acceptable;
    }
};

} // namespace

Tf_user_dialog::Tf_user_dialog(store::Database& db, QWidget* parent, const QString& editingMemberId,
                               const QString& name, const QString& other, ForgetPassword forgetPassword)
    : RecordDialog(parent, QStringLiteral("家庭成员管理")), db_(db), editingMemberId_(editingMemberId),
      savedName_(name), forgetPassword_(std::move(forgetPassword)), name_(new QLineEdit(panel())),
      password_(new QLineEdit(panel())), note_(new QLineEdit(panel())) {
    setObjectName(QStringLiteral("Tf_user_dialog"));
    name_->setObjectName(QStringLiteral("sEdit1"));
    name_->setMaxLength(members::NameMaxLength);
    password_->setObjectName(QStringLiteral("sEdit2"));
    password_->setMaxLength(members::PasswordMaxLength);
    password_->setEchoMode(QLineEdit::Password);
    password_->setValidator(new PasswordValidator(password_));
    note_->setObjectName(QStringLiteral("sEdit3"));
    note_->setMaxLength(members::NoteMaxLength);

    addRow(QStringLiteral("成员名称："), name_);
    auto* pwdRow = new QWidget(panel());
    auto* pwdLayout = new QHBoxLayout(pwdRow);
    pwdLayout->setContentsMargins(0, 0, 0, 0);
    pwdLayout->addWidget(password_, 1);
    auto* hint = new QLabel(QStringLiteral("密码仅限数字与字母！"), pwdRow);
    hint->setObjectName(QStringLiteral("sLabel4"));
    pwdLayout->addWidget(hint);
    // The field shares its row with a hint, so the label, its buddy and the accessible name are
    // set by hand here instead of through addRow.
    auto* pwdLabel = new QLabel(QStringLiteral("登陆密码："), panel());
    pwdLabel->setBuddy(password_);
    password_->setAccessibleName(pwdLabel->text());
    form()->addRow(pwdLabel, pwdRow);
    addRow(QStringLiteral("备   注："), note_);

    // The password is not filled in when editing. The field starts empty, and validate lets it
    // stay so for an existing member.
    if (!editingMemberId_.isEmpty()) {
        name_->setText(name);
        note_->setText(other);
    }
}

bool Tf_user_dialog::validate() {
    if (name_->text().isEmpty())
        return refuse(name_, QStringLiteral("请输入成员姓名"));
    if (editingMemberId_.isEmpty() && password_->text().isEmpty())
        return refuse(password_, QStringLiteral("请输入登陆密码"));
    return true;
}

void Tf_user_dialog::write() {
    // Applies the validator's filter once more, so what is stored does not depend on the widget
    // having enforced it.
    QString password = members::passwordCharsOnly(password_->text());
    const QString name = name_->text();
    if (editingMemberId_.isEmpty()) {
        members::insert(db_, name, password, note_->text());
    } else {
        members::update(db_, editingMemberId_.toLongLong(), name, note_->text(), password);
        // Runs after the update, so an update that throws leaves the callback uncalled. Changing
        // only the note does not trigger it; renaming A to B calls it with A, even when no
        // password was typed.
        if ((name != savedName_ || !password.isEmpty()) && forgetPassword_)
            forgetPassword_(savedName_);
        // Must follow the callback, which needs the old name. A later write from the same dialog
        // then compares against the name now stored.
        savedName_ = name;
    }
    store::wipe(password);
}

} // namespace admin
