/*
 * Holds a line edit to one set of amount rules, problemWith(), on three paths. Typed keys pass the
 * validator, whose refusals arrive as inputRejected and are explained by inputRefused(). Pasted,
 * dropped and input-method text is first tried out as a whole by acceptsInsert(), and calculator
 * results go through takeResult(). The validator and inputRefused() share refusedText_. Unfinished
 * texts such as a lone point may stand in the field, so value() can be empty although problem()
 * reports nothing.
 */
#include "amountfield.h"
#include "calculator.h"
#include "messages.h"

#include "store/amountlimit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <memory>
#include <QRegularExpression>
#include <QToolTip>
#include <QValidator>

namespace ui {

namespace {

bool isUnfinished(const QString& t) {
    return t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") || t == QLatin1String("-.");
}

// Accepts only what problemWith() accepts (and unfinished texts while typing); never rewrites.
class AmountValidator : public QValidator {
public:
    AmountValidator(AmountField* field, QString* refused) : QValidator(field), field_(field), refused_(refused) {}
    // A lone "-" is unfinished only where negatives are allowed; otherwise it falls through to
    // problemWith() and is refused at the first key. The sign rule is read from the field on every
    // call.
    State validate(QString& input, int&) const override {
        if (isUnfinished(input) && (field_->allowsNegative() || !input.startsWith(QLatin1Char('-'))))
            return Intermediate;
        // The inputRejected signal carries no text, so the refused text is stored for
        // inputRefused() to explain.
        if (!AmountField::problemWith(input, field_->allowsNegative()).isEmpty()) {
            *refused_ = input;
            return Invalid;
        }
        return Acceptable;
    }

private:
    AmountField* field_;
    QString* refused_;
};

} // namespace

AmountField::AmountField(QWidget* parent, int maxLength, const QString& objectName) : QLineEdit(parent) {
    if (!objectName.isEmpty())
        setObjectName(objectName);
    setMaxLength(maxLength);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    setText(QStringLiteral("0"));
    QAction* calc = addAction(Calculator::icon(), QLineEdit::TrailingPosition);
    calc->setObjectName(QStringLiteral("calculatorAction"));
    calc->setText(QStringLiteral("计算器"));
    calc->setToolTip(QStringLiteral("计算器 (Alt+↓)"));
    // keyboard users open it as they open a drop-down
    calc->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Down), QKeySequence(Qt::Key_F4)});
    // The shortcut works only while this field has the focus; with a wider context, two amount
    // fields in one window would make Alt+Down ambiguous.
    calc->setShortcutContext(Qt::WidgetShortcut);
    connect(calc, &QAction::triggered, this, &AmountField::openCalculator);
    connect(this, &QLineEdit::inputRejected, this, &AmountField::inputRefused);
}

QString AmountField::problemWith(const QString& text, bool allowNegative) {
    static const QRegularExpression shape(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    if (!shape.match(text).hasMatch())
        return QStringLiteral("金额只能由数字和一个小数点组成。");
    if (text.startsWith(QLatin1Char('-')) && !allowNegative)
        return QStringLiteral("金额不能是负数。");
    // The pattern also matches texts without a digit, such as "" or "-.", so they are sorted out
    // here. The sign check comes first so that a forbidden "-" gets the message about negative
    // amounts.
    if (isUnfinished(text))
        return QStringLiteral("金额只能由数字和一个小数点组成。");
    const int point = int(text.indexOf(QLatin1Char('.')));
    // For "12.345" the point is at 2 and 6 - 2 - 1 = 3 decimals is too many; "12.34" gives 2 and
    // passes.
    if (point >= 0 && text.size() - point - 1 > 2)
        return QStringLiteral("金额最多两位小数。");
    const auto m = store::Money::parse(text);
    if (!m || !m->inRange())
        return store::amountLimitText();
    return QString();
}

void AmountField::setAllowNegative(bool allow) {
    allowNegative_ = allow;
    updateValidator();
}

void AmountField::updateValidator() { setValidator(new AmountValidator(this, &refusedText_)); }

std::optional<store::Money> AmountField::value() const {
    if (isUnfinished(text()) || !problem().isEmpty())
        return std::nullopt;
    return store::Money::parse(text());
}

QString AmountField::problem() const {
    if (isUnfinished(text()))
        return QString();
    return problemWith(text(), allowNegative_);
}

// Money counts in ten-thousandths, so one cent is 100 units: 12.3456 becomes 1235 cents, then
// 123500 units, which is 12.35.
void AmountField::setValue(store::Money m) {
    // two decimals at most, as the field accepts
    const auto shown = store::Money::fromUnits(m.roundedCents() * 100);
    setText(shown.toPlain());
}

// A refused key gets a hint beside the field, to its right: under it, it would lie over the
// dialog's buttons and take their next click.
void AmountField::inputRefused() {
    QString why = problemWith(refusedText_, allowNegative_);
    // The length limit is enforced by QLineEdit and unknown to problemWith(), so it needs its own
    // message.
    if (why.isEmpty())
        why = QStringLiteral("金额栏最多%1个字符。").arg(maxLength());
    QToolTip::showText(mapToGlobal(QPoint(width() + 4, 0)), why, this);
}

// Builds the text as it would be after the insertion and judges that. With "12.50" in the field
// and "50" selected, inserting "7" gives from = 3, length = 2 and the candidate "12.7".
bool AmountField::acceptsInsert(const QString& inserted) {
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    const QString candidate = text().left(from) + inserted + text().mid(from + length);
    if (isUnfinished(candidate) && (allowNegative_ || !candidate.startsWith(QLatin1Char('-'))))
        return true;
    QString why = problemWith(candidate, allowNegative_);
    if (why.isEmpty() && candidate.size() > maxLength())
        why = QStringLiteral("金额栏最多%1个字符。").arg(maxLength());
    if (why.isEmpty())
        return true;
    msg::info(this, QStringLiteral("无法填入“%1”：%2金额保持为“%3”。").arg(inserted, why, text()));
    return false;
}

// The clipboard text goes in whole or not at all: "1,200" is refused for its comma. Read-only is
// tested first, so such a field shows no message.
void AmountField::pasteChecked(QClipboard::Mode mode) {
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (!isReadOnly() && acceptsInsert(clip))
        insert(clip);
}

void AmountField::keyPressEvent(QKeyEvent* e) {
    // Caught before QLineEdit sees the key, because its own paste would bypass acceptsInsert().
    if (e == QKeySequence::Paste) {
        pasteChecked(QClipboard::Clipboard);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void AmountField::contextMenuEvent(QContextMenuEvent* e) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // QLineEdit's own paste must be disconnected first, or one click would run both pastes.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteChecked(QClipboard::Clipboard); });
    }
    menu->exec(e->globalPos());
}

void AmountField::mouseReleaseEvent(QMouseEvent* e) {
    // the middle button pastes the selection on X11
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pasteChecked(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void AmountField::dropEvent(QDropEvent* e) {
    if (e->mimeData()->hasText() && !acceptsInsert(e->mimeData()->text())) {
        e->ignore();
        return;
    }
    QLineEdit::dropEvent(e);
}

void AmountField::inputMethodEvent(QInputMethodEvent* e) {
    // Text still being composed has an empty commit string and passes through; only committed text
    // is checked.
    if (!e->commitString().isEmpty() && !acceptsInsert(e->commitString())) {
        e->accept();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

// Unlike setValue(), this never rounds: a result of 0.3333 is refused for its four decimals. The
// length is checked as well because setText() would cut a longer text at maxLength().
bool AmountField::takeResult(store::Money result) {
    const QString shown = result.toPlain();
    QString why = problemWith(shown, allowNegative_);
    if (why.isEmpty() && shown.size() > maxLength())
        why = QStringLiteral("结果比金额栏能容纳的%1个字符还长。").arg(maxLength());
    if (!why.isEmpty()) {
        msg::info(this, QStringLiteral("计算结果%1不能作为金额：%2金额保持为“%3”。").arg(shown, why, text()));
        return false;
    }
    setText(shown);
    return true;
}

// The calculator starts from zero when the field holds no valid amount. Only an accepted
// calculator changes the text; after a cancel it stays as it was.
void AmountField::openCalculator() {
    Calculator calc(this, value().value_or(store::Money()));
    calc.move(mapToGlobal(QPoint(0, height())));
    if (calc.exec() == QDialog::Accepted) {
        takeResult(calc.result());
        setFocus();
    }
}

} // namespace ui
