#pragma once

#include <QFrame>

namespace updater {

// The picture on the left of the updater's window, drawn in code.
class PicturePanel : public QFrame {
    Q_OBJECT
public:
    explicit PicturePanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace updater
