#include "amountfield.h"
#include "calculator.h"

#include <QAction>
#include <QRegularExpressionValidator>

namespace ui {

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
    calc->setShortcutContext(Qt::WidgetShortcut);
    connect(calc, &QAction::triggered, this, &AmountField::openCalculator);
}

void AmountField::setAllowNegative(bool allow) {
    allowNegative_ = allow;
    updateValidator();
}

void AmountField::updateValidator() {
    const QString sign = allowNegative_ ? QStringLiteral("-?") : QString();
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^%1[0-9]*(\\.[0-9]{0,2})?$").arg(sign)), this));
}

void AmountField::setValue(store::Money m) {
    // two decimals at most, as the field accepts
    const auto shown = store::Money::fromUnits(m.roundedCents() * 100);
    setText(shown.toPlain());
}

void AmountField::openCalculator() {
    Calculator calc(this, value().value_or(store::Money()));
    calc.move(mapToGlobal(QPoint(0, height())));
    if (calc.exec() == QDialog::Accepted) {
        store::Money result = calc.result();
        if (result < store::Money() && !allowNegative_)
            result = -result;
        const QString before = text();
        setValue(result);
        if (text().size() > maxLength())
            setText(before); // too long for this field: keep what was there
        setFocus();
    }
}

} // namespace ui
