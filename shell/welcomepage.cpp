/*
 * Builds the welcome page as a frame holding a picture with a click area above it, and places them
 * by hand instead of through a layout. Showing the page computes the geometry from the current
 * sizes, and a relayout of a visible page repeats the same step. A click reads the contact address
 * from the settings at that moment.
 */
#include "welcomepage.h"

#include "helpmenu.h"
#include "picturebutton.h"
#include "windowpictures.h"

#include "store/appsettings.h"
#include "ui/guard.h"

#include <QFrame>
#include <QLabel>

namespace shell {

TF_welcom::TF_welcom(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_welcom"));
    setAccessibleName(QStringLiteral("欢迎页"));
    back_ = new QFrame(this);
    back_->setObjectName(QStringLiteral("sPanel1"));
    picture_ = new QLabel(back_);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setScaledContents(true);
    contactArea_ = new PictureButton(QStringLiteral("Image2"), QStringLiteral("联系我们"), back_);
    contactArea_->setToolTip(QStringLiteral("联系我们"));
    contactArea_->resize(249, 201);
    connect(contactArea_, &PictureButton::clicked, this, [this] {
        ui::guard(this, [&] { openWebAddress(this, store::appsettings::contactUrl(this->ctx().settings)); });
    });
}

void TF_welcom::pageShown() {
    // the host's height, not the page's: the page follows the host anyway
    const int hostHeight = parentWidget() ? parentWidget()->height() : height();
    back_->setGeometry(5, 5, width() - 10, hostHeight - 10);
    picture_->setGeometry(0, 0, back_->width(), back_->height());
    // Compared in logical pixels: on a screen with ratio 2, an 800 × 600 label matches a 1600 ×
    // 1200 pixmap. The picture is drawn again just when the size differs, which includes the first
    // showing, when there is no pixmap yet.
    if (picture_->pixmap().deviceIndependentSize() != QSizeF(picture_->size()))
        picture_->setPixmap(pictures::welcome(picture_->size(), devicePixelRatioF()));
    // Relative to the frame, whose own y is 5, so the top is 295. On a page 800 wide the frame is
    // 790 and the area starts at 540, ending one pixel short of the frame's right edge.
    contactArea_->move(back_->width() - 250, back_->y() + 290);
    contactArea_->raise();
}

void TF_welcom::relayout() {
    // A hidden page can skip this, as its geometry is worked out when it is shown.
    if (isVisible())
        pageShown();
}

} // namespace shell
