#pragma once

#include "store/money.h"

#include <QDialog>
#include <QIcon>

class QLineEdit;

namespace ui {

// The pop-up calculator of amount fields. Exact: every step is done on Money (four decimals).
class Calculator : public QDialog {
    Q_OBJECT
public:
    Calculator(QWidget* parent, store::Money start);

    store::Money result() const { return current_; }
    static QIcon icon();

    // Feeds one key: digits, ".", "+", "-", "*", "/", "=", "C" (clear), "<" (back).
    void press(const QString& key);
    QString displayText() const;
    bool failed() const { return error_; }
    // What a screen reader says for a key: "加", "等于", "7".
    static QString spokenName(const QString& key);

protected:
    void showEvent(QShowEvent* e) override;
    // Typed keys work it: digits, + - * /, = and Enter (确定), Backspace, Delete (C); Esc cancels.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void apply();
    void confirm();
    void show(const store::Money& m);

    QLineEdit* display_;
    QString entry_;           // what is being typed
    store::Money current_;    // the value shown
    store::Money accumulator_;
    QString pending_;         // operator waiting for its right operand
    bool error_ = false;
};

} // namespace ui
