/*
 * Renders an SVG resource into a pixmap at the screen's resolution and paints the widget from that
 * pixmap.
 */
#include "picturepanel.h"

#include <QPainter>
#include <QSvgRenderer>

// The picture lives in a static library: register it before the first use.
static void initPicture() {
    // The macro declares an external function, so it has to be used outside any namespace or the
    // linker would look for the wrong name.
    Q_INIT_RESOURCE(updaterpictures);
}

namespace updater {

PicturePanel::PicturePanel(QWidget* parent) : QFrame(parent) {
    initPicture();
    setAccessibleName(QStringLiteral("栎栎家庭理财软件在线升级"));
}

void PicturePanel::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != dpr || picture_.deviceIndependentSize() != QSizeF(size())) {
        // At ratio 2 a panel of 153 by 283 gets 306 by 566 pixels, while rect() keeps its logical
        // size.
        picture_ = QPixmap(size() * dpr);
        picture_.setDevicePixelRatio(dpr);
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        QSvgRenderer(QStringLiteral(":/updater/panel.svg")).render(&p, QRectF(rect()));
    }
    QPainter(this).drawPixmap(0, 0, picture_);
}

} // namespace updater
