#pragma once

#include <QLabel>

namespace shell {

// A picture (or a transparent area over one) that acts as a button: a click, the mouse entering and
// leaving, a right click. Reachable by keyboard (Tab, then Space or Enter) and named for screen
// readers by its caption.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    PictureButton(const QString& objectName, const QString& caption, QWidget* parent);

    // What a click does; screen readers press the button through it.
    Q_INVOKABLE void click() { emit clicked(); }

signals:
    void clicked();
    void rightClicked();
    void entered();
    void left();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool keyboardFocus_ = false;
};

// Lets a picture move its top-level window: the press remembers the pointer's place in the
// picture, each move with the left button down moves the window by the pointer's offset from it.
class WindowDrag : public QObject {
public:
    explicit WindowDrag(QWidget* picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint pressedAt_;
    bool dragging_ = false;
};

} // namespace shell
