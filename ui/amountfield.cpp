#include "amountfield.h"
#include "calculator.h"
#include "messages.h"

#include "store/amountlimit.h"

#include <QAction>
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
    State validate(QString& input, int&) const override {
        if (isUnfinished(input) && (field_->allowsNegative() || !input.startsWith(QLatin1Char('-'))))
            return Intermediate;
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
    calc->setToolTip(QStringLiteral("计算器"));
    connect(calc, &QAction::triggered, this, &AmountField::openCalculator);
    connect(this, &QLineEdit::inputRejected, this, &AmountField::inputRefused);
}

QString AmountField::problemWith(const QString& text, bool allowNegative) {
    static const QRegularExpression shape(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    if (!shape.match(text).hasMatch())
        return QStringLiteral("金额只能由数字和一个小数点组成。");
    if (text.startsWith(QLatin1Char('-')) && !allowNegative)
        return QStringLiteral("金额不能是负数。");
    if (isUnfinished(text))
        return QStringLiteral("金额只能由数字和一个小数点组成。");
    const int point = int(text.indexOf(QLatin1Char('.')));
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

void AmountField::setValue(store::Money m) {
    // two decimals at most, as the field accepts
    const auto shown = store::Money::fromUnits(m.roundedCents() * 100);
    setText(shown.toPlain());
}

void AmountField::inputRefused() {
    const QString refused = refusedText_;
    const QString why = problemWith(refused, allowNegative_);
    if (why.isEmpty())
        return;
    // A single key gets a hint beside the field; a paste or drop of several characters gets a
    // message, so that nobody believes it went in.
    if (qAbs(refused.size() - text().size()) > 1) {
        msg::info(this, QStringLiteral("无法填入“%1”：%2金额保持为“%3”。").arg(refused, why, text()));
        return;
    }
    QToolTip::showText(mapToGlobal(QPoint(0, height())), why, this);
}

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

void AmountField::openCalculator() {
    Calculator calc(this, value().value_or(store::Money()));
    calc.move(mapToGlobal(QPoint(0, height())));
    if (calc.exec() == QDialog::Accepted) {
        takeResult(calc.result());
        setFocus();
    }
}

} // namespace ui
