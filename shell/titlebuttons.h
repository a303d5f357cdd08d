#pragma once

#include <QObject>
#include <QPoint>

class QLabel;
class QWidget;

namespace shell {

class PictureButton;

// Image9, the picture of the three title buttons at the window's top right, and the transparent
// areas over it: Label3 (help menu), Label2 (minimise), Label1 (close). The picture lights the
// area under the mouse (c_1, c_2, c_3) and returns to c_0 when it leaves.
class TitleButtons : public QObject {
    Q_OBJECT
public:
    explicit TitleButtons(QWidget* window);

    int state() const { return state_; }

signals:
    void helpRequested(QPoint globalPos);
    void minimiseRequested();
    void closeRequested();

private:
    void setState(int state);

    QLabel* picture_ = nullptr;
    int state_ = 0;
};

} // namespace shell
