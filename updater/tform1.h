#pragma once

#include <QWidget>

class QGroupBox;
class QProgressBar;
class QPushButton;

namespace updater {

class MessageMemo;
class PicturePanel;
class UpdateFlow;
struct UpdaterSetup;

// The updater's one window: a picture on the left, the message memo, "升级" and "退出", and the
// progress gauge. Fixed size, only a close button. When the program folder cannot be written to,
// the window says so at once and "升级" stays off.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(const UpdaterSetup& setup, QWidget* parent = nullptr);

    UpdateFlow& flow() { return *flow_; }

private:
    void startUpdate();
    void downloadBegun(qint64 expectedBytes);
    void downloadProgressed(qint64 bytesSoFar);
    void downloadEnded(bool failed);

    UpdateFlow* flow_;
    PicturePanel* picture_;
    QGroupBox* messageGroup_;
    MessageMemo* memo_;
    QPushButton* updateButton_;
    QPushButton* quitButton_;
    QProgressBar* gauge_;
};

} // namespace updater
