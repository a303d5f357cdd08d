#include "memberdialog.h"
#include "members.h"

#include "store/password.h"
#include "ui/messages.h"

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
        const QString before = input.left(pos);
        input = members::passwordCharsOnly(input).left(members::PasswordMaxLength);
        pos = std::min<int>(members::passwordCharsOnly(before).size(), input.size());
        return Acceptable;
    }
};

} // namespace

Tf_user_dialog::Tf_user_dialog(store::Database& db, QWidget* parent, const QString& editingMemberId,
                               const QString& name, const QString& other, ForgetPassword forgetPassword)
    : RecordDialog(parent, QStringLiteral("家庭成员管理")), EditingMemberId(editingMemberId), db_(db), savedName_(name),
      forgetPassword_(std::move(forgetPassword)), sEdit1_(new QLineEdit(panel())), sEdit2_(new QLineEdit(panel())),
      sEdit3_(new QLineEdit(panel())) {
    setObjectName(QStringLiteral("Tf_user_dialog"));
    sEdit1_->setObjectName(QStringLiteral("sEdit1"));
    sEdit1_->setMaxLength(members::NameMaxLength);
    sEdit2_->setObjectName(QStringLiteral("sEdit2"));
    sEdit2_->setMaxLength(members::PasswordMaxLength);
    sEdit2_->setEchoMode(QLineEdit::Password);
    sEdit2_->setValidator(new PasswordValidator(sEdit2_));
    sEdit3_->setObjectName(QStringLiteral("sEdit3"));
    sEdit3_->setMaxLength(members::NoteMaxLength);

    addRow(QStringLiteral("成员名称："), sEdit1_);
    auto* pwdRow = new QWidget(panel());
    auto* pwdLayout = new QHBoxLayout(pwdRow);
    pwdLayout->setContentsMargins(0, 0, 0, 0);
    pwdLayout->addWidget(sEdit2_, 1);
    auto* hint = new QLabel(QStringLiteral("密码仅限数字与字母！"), pwdRow);
    hint->setObjectName(QStringLiteral("sLabel4"));
    pwdLayout->addWidget(hint);
    auto* pwdLabel = new QLabel(QStringLiteral("登陆密码："), panel());
    pwdLabel->setBuddy(sEdit2_);
    sEdit2_->setAccessibleName(pwdLabel->text());
    form()->addRow(pwdLabel, pwdRow);
    addRow(QStringLiteral("备   注："), sEdit3_);

    if (!EditingMemberId.isEmpty()) {
        sEdit1_->setText(name);
        sEdit3_->setText(other);
    }
}

bool Tf_user_dialog::validate() {
    if (sEdit1_->text().isEmpty()) {
        ui::msg::info(this, QStringLiteral("请输入成员姓名"));
        sEdit1_->setFocus();
        return false;
    }
    if (EditingMemberId.isEmpty() && sEdit2_->text().isEmpty()) {
        ui::msg::info(this, QStringLiteral("请输入登陆密码"));
        sEdit2_->setFocus();
        return false;
    }
    return true;
}

void Tf_user_dialog::write() {
    QString password = members::passwordCharsOnly(sEdit2_->text());
    const QString name = sEdit1_->text();
    if (EditingMemberId.isEmpty()) {
        members::insert(db_, name, password, sEdit3_->text());
    } else {
        members::update(db_, EditingMemberId.toLongLong(), name, sEdit3_->text(), password);
        if ((name != savedName_ || !password.isEmpty()) && forgetPassword_)
            forgetPassword_(savedName_);
        savedName_ = name;
    }
    store::wipe(password);
}

} // namespace admin
