/*
 * Runs a four-function calculator that works strictly from left to right, without operator
 * precedence. Button clicks and typed keys both end in press(), which edits entry_ or, on an
 * operator, lets apply() combine accumulator_ and current_ by pending_. For 2 + 3 * 4 = the "*"
 * first makes 5 and the "=" then makes 20. A failed step sets error_, which blocks further keys
 * until "C". confirm() finishes the pending step and closes the dialog only if there is a result.
 */
#include "calculator.h"
#include "messages.h"
#include "accessibility.h"
#include "svgpicture.h"

#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

Calculator::Calculator(QWidget* parent, store::Money start)
    : QDialog(parent, Qt::Popup), display_(new QLineEdit(this)), current_(start) {
    // the owner first: a name change may already create the accessible interface
    if (parent)
        a11y::setPopupOwner(this, parent);
    setObjectName(QStringLiteral("Calculator"));
    setAccessibleName(QStringLiteral("计算器"));
    display_->setReadOnly(true);
    display_->setAccessibleName(QStringLiteral("计算结果"));
    display_->setAlignment(Qt::AlignRight);
    display_->setObjectName(QStringLiteral("calculatorDisplay"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(display_, 0, 0, 1, 4);
    const char* keys[5][4] = {{"C", "<", "/", "*"}, {"7", "8", "9", "-"}, {"4", "5", "6", "+"},
                              {"1", "2", "3", "="}, {"0", "00", ".", "OK"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString k = QString::fromLatin1(keys[r][c]);
            QString caption = k;
            if (k == QLatin1String("*"))
                caption = QStringLiteral("×");
            else if (k == QLatin1String("/"))
                caption = QStringLiteral("÷");
            else if (k == QLatin1String("OK"))
                caption = QStringLiteral("确定");
            else if (k == QLatin1String("<"))
                caption = QStringLiteral("←");
            auto* b = new QPushButton(caption, this);
            b->setObjectName(QStringLiteral("calculatorKey_") + k);
            b->setFixedSize(42, 28);
            b->setAccessibleName(spokenName(k));
            // Push buttons in a QDialog are auto-default, so Enter could click one of them; here
            // Enter has to mean confirm().
            b->setAutoDefault(false);
            // Tab reaches the keys, but a mouse click leaves the focus on the display.
            b->setFocusPolicy(Qt::TabFocus);
            grid->addWidget(b, r + 1, c);
            // With the same filter on each button, digits can be typed whichever key has the
            // focus.
            b->installEventFilter(this);
            // The lambda copies k, the key's code, and not the caption: press() knows "*" but not
            // "×".
            connect(b, &QPushButton::clicked, this, [this, k] {
                if (k == QLatin1String("OK"))
                    confirm();
                else
                    press(k);
            });
        }
    }
    display_->installEventFilter(this);
    show(current_);
}

// The "=" completes a pending step, so confirming after 12 + 3 hands over 15 and not 3. After a
// failure current_ is no result, so the dialog stays open.
void Calculator::confirm() {
    press(QStringLiteral("="));
    if (!error_)
        accept();
    else
        msg::info(this, QStringLiteral("计算出错（%1），没有结果可以填入。请按“C”重新计算。").arg(display_->text()));
}

bool Calculator::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Key combinations with Ctrl or Alt are passed on untouched, so they are never taken for
    // calculator input.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        confirm();
        return true;
    case Qt::Key_Backspace:
        press(QStringLiteral("<"));
        return true;
    case Qt::Key_Delete:
        press(QStringLiteral("C"));
        return true;
    default:
        break;
    }
    static const QString keys = QStringLiteral("0123456789.+-*/=");
    QString t = k->text();
    if (t == QStringLiteral("×"))
        t = QStringLiteral("*");
    else if (t == QStringLiteral("÷"))
        t = QStringLiteral("/");
    // The size test matters: keys without text, such as the arrows, give an empty string, and
    // contains() is true for that.
    if (t.size() == 1 && keys.contains(t)) {
        press(t);
        return true;
    }
    // Keys not used here go on to the focused widget, so Tab still moves the focus and Esc still
    // closes the dialog.
    return false;
}

QString Calculator::spokenName(const QString& key) {
    static const QHash<QString, QString> names{
        {QStringLiteral("C"), QStringLiteral("清除")},      {QStringLiteral("<"), QStringLiteral("退格")},
        {QStringLiteral("/"), QStringLiteral("除以")},      {QStringLiteral("*"), QStringLiteral("乘以")},
        {QStringLiteral("-"), QStringLiteral("减")},        {QStringLiteral("+"), QStringLiteral("加")},
        {QStringLiteral("="), QStringLiteral("等于")},      {QStringLiteral("."), QStringLiteral("小数点")},
        {QStringLiteral("OK"), QStringLiteral("确定")},
    };
    return names.value(key, key);
}

void Calculator::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    display_->setFocus(Qt::PopupFocusReason); // the result is read out as it changes
    a11y::announcePopup(this, display_);
}

QIcon Calculator::icon() {
    return svgIcon(QStringLiteral("calculator"));
}

QString Calculator::displayText() const { return display_->text(); }

// Shows a value, not the window: within this class the name hides QWidget::show(). entry_ is left
// alone; when it is empty, as after a finished step, the next digit starts a new number instead of
// extending the value.
void Calculator::show(const store::Money& m) {
    current_ = m;
    display_->setText(m.toPlain());
}

// Each operation returns an empty optional when it has no valid result. Clearing pending_ keeps a
// second "=" from repeating the step.
void Calculator::apply() {
    const store::Money rhs = current_;
    std::optional<store::Money> r = rhs;
    QString failure = QStringLiteral("超出计算范围");
    if (pending_ == QLatin1String("+"))
        r = accumulator_.plus(rhs);
    else if (pending_ == QLatin1String("-"))
        r = accumulator_.minus(rhs);
    else if (pending_ == QLatin1String("*"))
        r = accumulator_.times(rhs);
    else if (pending_ == QLatin1String("/")) {
        r = accumulator_.dividedBy(rhs);
        // The zero test only picks the message; the failure itself is seen in the empty r below.
        if (rhs.isZero())
            failure = QStringLiteral("除数不能为零");
    }
    pending_.clear();
    if (!r) {
        // never a wrapped-round value: the calculator stops until it is cleared
        error_ = true;
        display_->setText(failure);
        return;
    }
    show(*r);
}

void Calculator::press(const QString& key) {
    if (key == QLatin1String("C")) {
        entry_.clear();
        pending_.clear();
        error_ = false;
        accumulator_ = store::Money();
        show(store::Money());
        return;
    }
    // After a failure current_ still holds the right operand, so no key but "C" may build on it.
    if (error_)
        return;
    if (key.size() >= 1 && (key[0].isDigit() || key == QLatin1String("."))) {
        if (key == QLatin1String(".") && entry_.contains(QLatin1Char('.')))
            return;
        // The new text replaces entry_ only if it parses and has at most 15 characters; otherwise
        // the key has no effect. A leading point is parsed with a zero before it, so ".5" is read
        // as "0.5" but shown as typed.
        const QString next = entry_ + key;
        const auto m = store::Money::parse(next.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + next : next);
        if (!m || next.size() > 15)
            return;
        entry_ = next;
        current_ = *m;
        display_->setText(entry_);
        return;
    }
    if (key == QLatin1String("<")) {
        // On a finished result entry_ is already empty, so the back key shows 0 instead of cutting
        // digits off the result.
        entry_.chop(1);
        current_ = store::Money::parse(entry_).value_or(store::Money());
        display_->setText(entry_.isEmpty() ? QStringLiteral("0") : entry_);
        return;
    }
    // an operator or "="
    if (!pending_.isEmpty() && (!entry_.isEmpty() || key == QLatin1String("=")))
        apply();
    // An empty entry_ marks that no right operand has been typed yet. So in 5 + * 3 = the "*"
    // merely replaces the "+" and gives 15, while 5 + = uses the shown 5 twice and gives 10.
    entry_.clear();
    if (key != QLatin1String("=")) {
        accumulator_ = current_;
        pending_ = key;
    }
}

} // namespace ui
