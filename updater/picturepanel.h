#pragma once

#include <QFrame>
#include <QPixmap>

namespace updater {

// The picture on the left of the updater's window (pictures/panel.svg).
class PicturePanel : public QFrame {
    Q_OBJECT
public:
    explicit PicturePanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_; // drawn once per size and pixel ratio, not on every paint
};

} // namespace updater
