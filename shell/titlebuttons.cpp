/*
 * Draws the title bar's three buttons as one picture and lays a transparent click area over each
 * part. Entering an area swaps the picture for that area's state and leaving it restores state 0,
 * while clicks go out as request signals, so the window itself is not minimised or closed here.
 */
#include "titlebuttons.h"

#include "picturebutton.h"
#include "windowpictures.h"

#include <QCursor>

namespace shell {

TitleButtons::TitleButtons(QWidget* window) : QObject(window) {
    picture_ = new QLabel(window);
    picture_->setObjectName(QStringLiteral("Image9"));
    picture_->setGeometry(788, 0, 111, 19);
    setState(0);

    struct Area {
        const char* name;
        const char* caption;
        int x, w, state;
    };
    const Area areas[] = {
        {"Label3", "帮助", 790, 33, 1}, {"Label2", "最小化", 823, 36, 2}, {"Label1", "关闭", 859, 40, 3}};
    for (const Area& a : areas) {
        auto* label = new PictureButton(QString::fromLatin1(a.name), QString::fromUtf8(a.caption), window);
        label->setGeometry(a.x, 0, a.w, 19);
        label->setAttribute(Qt::WA_TranslucentBackground);
        // The state is copied into the lambda because the areas array is gone once the constructor
        // returns.
        connect(label, &PictureButton::entered, this, [this, s = a.state] { setState(s); });
        connect(label, &PictureButton::left, this, [this] { setState(0); });
        switch (a.state) {
        case 1:
            label->setToolTip(QStringLiteral("更多帮助在这里"));
            // The point lies 130 left of the label's middle, at its lower edge: for a width of 33
            // that is (16 - 130, 19) = (-114, 19) before mapping to the screen.
            connect(label, &PictureButton::clicked, this,
                    [this, label] { emit helpRequested(label->mapToGlobal(QPoint(label->width() / 2 - 130, label->height()))); });
            connect(label, &PictureButton::rightClicked, this, [this] { emit helpRequested(QCursor::pos()); });
            break;
        case 2:
            connect(label, &PictureButton::clicked, this, &TitleButtons::minimiseRequested);
            break;
        default:
            connect(label, &PictureButton::clicked, this, &TitleButtons::closeRequested);
            break;
        }
    }
}

void TitleButtons::setState(int state) {
    state_ = state;
    picture_->setPixmap(pictures::titleButtons(state, picture_->devicePixelRatioF()));
}

} // namespace shell
