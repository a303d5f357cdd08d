#pragma once

#include <QLineEdit>

namespace bookkeeping {

// The entry dialog's category field: shows the chosen sub-category's name and cannot be typed
// into, cleared or changed with keys (Tab still moves on, Esc reaches the dialog); its context menu
// is suppressed. When it receives the focus, and when its drop button is clicked, it asks for the
// category picker; Alt+Down, F4 and Down ask for it with the focus in its list.
class CategoryField : public QLineEdit {
    Q_OBJECT
public:
    explicit CategoryField(QWidget* parent);

    // Shows a chosen sub-category's name (empty: none chosen).
    void choose(const QString& name);
    // True when the text shown is no longer the chosen name (changed past the filters).
    bool differsFromChoice() const { return text() != chosen_; }
    QString chosenName() const { return chosen_; }

signals:
    void pickerRequested();
    void pickerKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString chosen_;
};

} // namespace bookkeeping
