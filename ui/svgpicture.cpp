#include "svgpicture.h"

#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: register them before the first use.
static void initPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace ui {

namespace {
QString resource(const QString& name) {
    static const bool registered = (initPictures(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}
} // namespace

QPixmap svgPicture(const QString& name, QSize size, qreal dpr) {
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(resource(name));
    QPainter p(&pm);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

QIcon svgIcon(const QString& name) {
    return QIcon(resource(name));
}

} // namespace ui
