#pragma once

#include "store/money.h"

#include <QLineEdit>
#include <optional>

namespace ui {

// An amount field: digits and one decimal point with at most two decimals, a length limit and a
// pop-up calculator. Its text is empty only when the user erased it.
class AmountField : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent, int maxLength = 14, const QString& objectName = QString());

    // Allows a leading minus sign (opening amounts of an overdrawn account).
    void setAllowNegative(bool allow);

    bool isEmpty() const { return text().isEmpty(); }
    // No value when the field is empty (or holds only a sign or a point).
    std::optional<store::Money> value() const { return store::Money::parse(text()); }
    void setValue(store::Money m);
    void reset() { setValue(store::Money()); }

    void openCalculator();

private:
    void updateValidator();
    bool allowNegative_ = false;
};

} // namespace ui
