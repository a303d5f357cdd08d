#include "picturepanel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace updater {

PicturePanel::PicturePanel(QWidget* parent) : QFrame(parent) {
    setAccessibleName(QStringLiteral("栎栎家庭理财软件在线升级"));
}

void PicturePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();

    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, QColor(0x37, 0x91, 0x7D));
    bg.setColorAt(1, QColor(0x1F, 0x5A, 0x4D));
    p.fillRect(r, bg);

    // A round badge with an arrow pointing up: a newer version arriving.
    const QPointF c(r.center().x(), r.top() + 95);
    const qreal radius = 46;
    QRadialGradient coin(c - QPointF(12, 14), radius * 1.4);
    coin.setColorAt(0, QColor(0xFF, 0xD9, 0x7A));
    coin.setColorAt(1, QColor(0xE0, 0x9A, 0x2A));
    p.setPen(QPen(QColor(0xB8, 0x7A, 0x1C), 1.5));
    p.setBrush(coin);
    p.drawEllipse(c, radius, radius);

    QPainterPath arrow;
    arrow.moveTo(c + QPointF(0, -30));
    arrow.lineTo(c + QPointF(26, -2));
    arrow.lineTo(c + QPointF(10, -2));
    arrow.lineTo(c + QPointF(10, 28));
    arrow.lineTo(c + QPointF(-10, 28));
    arrow.lineTo(c + QPointF(-10, -2));
    arrow.lineTo(c + QPointF(-26, -2));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x7D, 0x6B));
    p.drawPath(arrow);

    // A leaf on the badge's shoulder.
    QPainterPath leaf;
    const QPointF a = c + QPointF(24, -40);
    leaf.moveTo(a);
    leaf.quadTo(a + QPointF(34, -16), a + QPointF(42, 14));
    leaf.quadTo(a + QPointF(8, 12), a);
    p.setBrush(QColor(0x8F, 0xD6, 0xA8));
    p.drawPath(leaf);

    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(r.left(), r.top() + 160, r.width(), 26), Qt::AlignCenter, QStringLiteral("栎栎家庭理财"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0xDD, 0xEF, 0xE9));
    p.drawText(QRectF(r.left(), r.top() + 188, r.width(), 22), Qt::AlignCenter, QStringLiteral("在线升级"));
}

} // namespace updater
