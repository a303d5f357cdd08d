#pragma once

#include "store/money.h"

#include <QClipboard>
#include <QLineEdit>
#include <optional>

namespace ui {

// An amount field: digits and one decimal point with at most two decimals, no more than the
// largest amount, a length limit and a pop-up calculator. Its text is empty only when the user
// erased it. Input that breaks a rule (a key, a paste, a drop, a calculator result) is refused
// with a Chinese message and the previous text stays.
class AmountField : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent, int maxLength = 14, const QString& objectName = QString());

    // Allows a leading minus sign (opening amounts of an overdrawn account).
    void setAllowNegative(bool allow);
    bool allowsNegative() const { return allowNegative_; }

    bool isEmpty() const { return text().isEmpty(); }
    // No value when the field is empty, holds only a sign or a point, or breaks a rule (text can
    // be set past the key filter, e.g. by assistive technology).
    std::optional<store::Money> value() const;
    // What is wrong with the text, in Chinese; empty when it is a valid amount or not an amount
    // yet (empty, a lone sign or point: the dialog asks for the amount then).
    QString problem() const;
    void setValue(store::Money m);
    void reset() { setValue(store::Money()); }

    void openCalculator();
    // Puts a computed value into the field, or refuses it with a message and keeps the text.
    bool takeResult(store::Money result);

    // What is wrong with `text` as a complete amount under these rules; empty when nothing is.
    static QString problemWith(const QString& text, bool allowNegative);

protected:
    // Pastes, drops and input-method text are checked whole before they go in (the validator
    // alone would refuse them without a word).
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void updateValidator();
    void inputRefused();
    // True when `inserted`, put in place of the selection (or at the cursor), leaves a valid or
    // unfinished amount; otherwise says why and keeps the text.
    bool acceptsInsert(const QString& inserted);
    void pasteChecked(QClipboard::Mode mode);
    bool allowNegative_ = false;
    QString refusedText_; // the last text the filter refused
};

} // namespace ui
