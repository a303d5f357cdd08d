#include "welcomepage.h"

#include "picturebutton.h"
#include "windowpictures.h"

#include "store/appsettings.h"
#include "ui/guard.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QUrl>

namespace shell {

TF_welcom::TF_welcom(ui::AppContext& ctx, QWidget* parent) : ui::Page(ctx, parent) {
    setObjectName(QStringLiteral("TF_welcom"));
    setAccessibleName(QStringLiteral("欢迎页"));
    sPanel1_ = new QFrame(this);
    sPanel1_->setObjectName(QStringLiteral("sPanel1"));
    image1_ = new QLabel(sPanel1_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setScaledContents(true);
    image2_ = new PictureButton(QStringLiteral("Image2"), QStringLiteral("联系我们"), sPanel1_);
    image2_->setToolTip(QStringLiteral("联系我们"));
    image2_->resize(249, 201);
    connect(image2_, &PictureButton::clicked, this, [this] {
        ui::guard(this, [&] { QDesktopServices::openUrl(QUrl(store::appsettings::contactUrl(this->ctx().settings))); });
    });
}

void TF_welcom::pageShown() {
    // the host's height, not the page's: the page follows the host anyway
    const int hostHeight = parentWidget() ? parentWidget()->height() : height();
    sPanel1_->setGeometry(5, 5, width() - 10, hostHeight - 10);
    image1_->setGeometry(0, 0, sPanel1_->width(), sPanel1_->height());
    if (image1_->pixmap().deviceIndependentSize() != QSizeF(image1_->size()))
        image1_->setPixmap(pictures::welcome(image1_->size(), devicePixelRatioF()));
    image2_->move(sPanel1_->width() - 250, sPanel1_->y() + 290);
    image2_->raise();
}

void TF_welcom::relayout() {
    if (isVisible())
        pageShown();
}

} // namespace shell
