/*
 * Paints the logo and the buttons with QPainter calls alone, sized from the rectangle the caller
 * passes, and builds a font from a pixel size. Both drawings work between save() and restore(), so
 * the caller gets its own pen, brush, font and render hints back.
 */
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace shell::art {

void drawLogo(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies 15 % up and left of the middle, which moves the highlight off
    // centre.
    QRadialGradient coin(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.7);
    coin.setColorAt(0, QColor(0xFF, 0xD9, 0x7A));
    coin.setColorAt(1, QColor(0xE0, 0x9A, 0x2A));
    p.setBrush(coin);
    p.setPen(QPen(QColor(0xB8, 0x7A, 0x1C), 1.2));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    // square hole of a traditional coin
    const QPointF c = r.center();
    const qreal h = r.width() * 0.14;
    p.setBrush(QColor(0xB8, 0x7A, 0x1C));
    p.setPen(Qt::NoPen);
    // h is half the side: a logo 100 wide gets a hole 28 wide.
    p.drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
    // leaf
    QPainterPath leaf;
    const QPointF a(r.left() + r.width() * 0.55, r.top() + r.height() * 0.05);
    // b lies 5 % of the width beyond the right edge, so a logo 100 wide paints to about 105 and
    // needs that room.
    const QPointF b(r.right() + r.width() * 0.05, r.top() + r.height() * 0.45);
    leaf.moveTo(a);
    leaf.quadTo(QPointF(r.right() + r.width() * 0.1, r.top() - r.height() * 0.05), b);
    leaf.quadTo(QPointF(r.left() + r.width() * 0.55, r.top() + r.height() * 0.5), a);
    p.setBrush(QColor(0x4C, 0xAF, 0x7D));
    p.drawPath(leaf);
    p.restore();
}

void drawButton(QPainter& p, const QRectF& r, const QString& text, bool primary) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (primary) {
        g.setColorAt(0, QColor(0xF6, 0xB8, 0x5A));
        g.setColorAt(1, QColor(0xE0, 0x93, 0x2C));
        p.setPen(QPen(QColor(0xC0, 0x7A, 0x1E), 1));
    } else {
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        g.setColorAt(1, QColor(0xE6, 0xF0, 0xED));
        p.setPen(QPen(QColor(0x9C, 0xC5, 0xBA), 1));
    }
    p.setBrush(g);
    // The half-pixel inset centres the 1-pixel border on whole pixels; on the edge itself
    // antialiasing would spread it over two.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(primary ? Qt::white : QColor(0x1F, 0x5A, 0x4D));
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

} // namespace shell::art

namespace shell::art {

QFont font(int pixelSize, bool bold) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace shell::art
