/*
 * Asks for a book password in one of two modes that share a window. Choose adds a repeat field and
 * a strength label that follows the typing; in Ask mode both pointers stay null, so code that
 * touches them has to check the mode or the pointer. The OK button leads to the overridden accept,
 * which closes the window only after its checks pass. The caller then fetches the text with
 * password while the dialog still exists, because the destructor clears the fields.
 */
#include "bookpassworddialog.h"

#include "store/bookkey.h"
#include "ui/messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {
QLineEdit* passwordField(QWidget* parent, const char* name) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    f->setEchoMode(QLineEdit::Password);
    f->setMaxLength(128);
    f->setMinimumWidth(240);
    return f;
}

void addRow(QFormLayout* form, const QString& caption, QLineEdit* field) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    // Drops the full-width colon at the end, so 数据密码： is announced as 数据密码. Captions passed in
    // must therefore end in one character that can go.
    field->setAccessibleName(caption.chopped(1));
    form->addRow(label, field);
}
} // namespace

BookPasswordDialog::BookPasswordDialog(Mode mode, const QString& prompt, QWidget* parent)
    : QDialog(parent), mode_(mode), first_(passwordField(this, "bookPassword")) {
    setObjectName(QStringLiteral("BookPasswordDialog"));
    setWindowTitle(QStringLiteral("数据密码"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    auto* text = new QLabel(prompt, this);
    text->setObjectName(QStringLiteral("bookPasswordPrompt"));
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    layout->addWidget(text);

    auto* form = new QFormLayout;
    addRow(form, QStringLiteral("数据密码："), first_);
    if (mode_ == Mode::Choose) {
        // Red because in this mode the prompt carries the warning about a forgotten password.
        text->setStyleSheet(QStringLiteral("color: #c00000;"));
        second_ = passwordField(this, "bookPasswordAgain");
        addRow(form, QStringLiteral("再输一次："), second_);
        strength_ = new QLabel(this);
        strength_->setObjectName(QStringLiteral("bookPasswordStrength"));
        form->addRow(QString(), strength_);
        connect(first_, &QLineEdit::textChanged, this, &BookPasswordDialog::showStrength);
        // textChanged has not fired yet, so without this call the label would stay blank until the
        // first key press.
        showStrength();
    }
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    for (auto [which, caption] :
         {std::pair{QDialogButtonBox::Ok, "确定"}, std::pair{QDialogButtonBox::Cancel, "取消"}}) {
        QPushButton* b = buttons->button(which);
        b->setText(QString::fromUtf8(caption));
        b->setAccessibleName(b->text());
        b->setMinimumSize(80, 28);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &BookPasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BookPasswordDialog::reject);
    layout->addWidget(buttons);
    first_->setFocus();
}

// Clearing first_ can emit textChanged and run showStrength once more. That works because the
// label is a child widget, deleted later by the QWidget base destructor.
BookPasswordDialog::~BookPasswordDialog() {
    first_->clear();
    if (second_)
        second_->clear();
}

QString BookPasswordDialog::password() const {
    return first_->text();
}

void BookPasswordDialog::showStrength() {
    // Indexed directly by the result of strength, which must stay within 0 to 3; a new level needs
    // an entry here and a colour below. The 8 is written out, while accept reads MinimumLength, so
    // both have to change together.
    static const char* const Words[] = {"太短（至少 8 个字符）", "弱", "中", "强"};
    const int s = store::bookkey::strength(first_->text());
    strength_->setText(QStringLiteral("密码强度：%1").arg(QString::fromUtf8(Words[s])));
    strength_->setAccessibleName(strength_->text());
    // Level 3 is green, level 2 has an empty style sheet and so the normal text colour, and levels
    // 0 and 1 are red.
    strength_->setStyleSheet(s >= 3   ? QStringLiteral("color: #2e7d32;")
                             : s == 2 ? QString()
                                      : QStringLiteral("color: #c00000;"));
}

// Every early return keeps the window open. The strength level is not consulted, so a weak
// password that is long enough is accepted. In Ask mode only an empty field is refused; whether
// the password fits the book is left to the caller.
void BookPasswordDialog::accept() {
    if (mode_ == Mode::Choose) {
        if (first_->text().size() < store::bookkey::MinimumLength) {
            ui::msg::info(this, QStringLiteral("数据密码至少要有 %1 个字符。").arg(store::bookkey::MinimumLength));
            first_->setFocus();
            return;
        }
        if (first_->text() != second_->text()) {
            ui::msg::info(this, QStringLiteral("两次输入的数据密码不一样，请重新输入。"));
            // Only the repeat is cleared, so the first entry survives and just the second has to
            // be typed again.
            second_->clear();
            second_->setFocus();
            return;
        }
    } else if (first_->text().isEmpty()) {
        ui::msg::info(this, QStringLiteral("请输入数据密码。"));
        return;
    }
    QDialog::accept();
}

} // namespace admin
