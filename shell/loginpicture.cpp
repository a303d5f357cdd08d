/*
 * Paints the whole picture onto one pixmap from back to front, so each step covers what came
 * before: gradient and leaves, the card, then text, chart and buttons. The background, the card's
 * width and the bottom line follow the given size; the other positions are fixed logical pixels
 * and must keep matching the widgets laid over them.
 */
#include "loginpicture.h"
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell {

QPixmap loginPicture(QSize size, qreal dpr) {
    // The pixmap is made in device pixels: 471 × 265 at a ratio of 2 gives 942 × 530. Setting the
    // ratio before the painter opens lets all coordinates below stay logical.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // background: soft jade gradient with a lighter card
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(0x2E, 0x7D, 0x6B));
    bg.setColorAt(1, QColor(0x1F, 0x5A, 0x4D));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    art::drawLeafPattern(p, QRect(QPoint(0, 0), size));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 245));
    p.drawRoundedRect(QRectF(30, 48, size.width() - 60, 150), 10, 10);

    // title with the coin-and-leaf mark
    art::drawLogo(p, QRectF(34, 8, 34, 34));
    QFont title(QStringLiteral("WenQuanYi Micro Hei"));
    title.setPixelSize(20);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(76, 8, 300, 34), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("栎栎家庭理财软件"));

    QFont caption(QStringLiteral("WenQuanYi Micro Hei"));
    caption.setPixelSize(13);
    p.setFont(caption);
    p.setPen(QColor(0x26, 0x33, 0x2F));
    p.drawText(QRectF(40, 64, 68, 22), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("用户名："));
    p.drawText(QRectF(40, 94, 68, 21), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("密　码："));

    // a small bar chart with a rising line on the free right side of the card
    const QColor bars[] = {QColor(0x9C, 0xC5, 0xBA), QColor(0x5F, 0xA8, 0x94), QColor(0x2E, 0x7D, 0x6B)};
    for (int i = 0; i < 3; ++i) {
        // Heights run 28, 46, 64; taking them from 170 puts every bar's foot at y = 170, with tops
        // at 142, 124 and 106.
        const qreal h = 28 + i * 18;
        p.setPen(Qt::NoPen);
        p.setBrush(bars[i]);
        p.drawRoundedRect(QRectF(335 + i * 26, 170 - h, 18, h), 3, 3);
    }
    p.setPen(QPen(QColor(0xE0, 0x93, 0x2C), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(330, 128), QPointF(352, 118), QPointF(376, 104), QPointF(404, 76)}));
    // Drawn after the line, so that it covers the line's end at (404, 76).
    art::drawLogo(p, QRectF(396, 62, 24, 24));

    // the two buttons that Label1 and Label3 lie over
    art::drawButton(p, QRectF(96, 152, 97, 33), QStringLiteral("关 闭"), false);
    art::drawButton(p, QRectF(200, 152, 97, 33), QStringLiteral("登 录"), true);

    QFont small(QStringLiteral("WenQuanYi Micro Hei"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(0xDD, 0xEE, 0xE9));
    p.drawText(QRectF(0, size.height() - 40, size.width(), 30), Qt::AlignCenter,
               QStringLiteral("用心记好每一笔，家庭财务清清楚楚"));
    return pm;
}

} // namespace shell
