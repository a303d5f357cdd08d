#include "windowpictures.h"

#include "ui/skin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell::pictures {

namespace {
QColor rgb(unsigned v) {
    return QColor::fromRgb(v);
}

QPixmap blank(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}
} // namespace

QPixmap header(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, rgb(ui::skin::Primary));
    g.setColorAt(1, rgb(ui::skin::PrimaryDark));
    p.fillRect(pm.rect(), g);
    art::drawLeafPattern(p, pm.rect());
    // a soft light band behind the title
    QRadialGradient glow(QPointF(690, 58), 220);
    glow.setColorAt(0, QColor(255, 255, 255, 40));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pm.rect(), glow);

    art::drawLogo(p, QRectF(560, 34, 46, 46));
    p.setPen(Qt::white);
    p.setFont(art::font(22, true));
    p.drawText(QRectF(614, 30, 280, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("栎栎家庭理财软件"));
    p.setFont(art::font(12));
    p.setPen(QColor(0xDD, 0xEE, 0xE9));
    p.drawText(QRectF(616, 64, 280, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("勤俭持家 · 笔笔清楚"));
    // thin amber line under the band
    p.fillRect(QRect(0, size.height() - 2, size.width(), 2), rgb(ui::skin::Accent));
    return pm;
}

QPixmap background(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xE4, 0xEF, 0xEB));
    g.setColorAt(1, QColor(0xD3, 0xE5, 0xDF));
    p.fillRect(pm.rect(), g);
    return pm;
}

QPixmap navButton(art::Glyph glyph) {
    QPixmap pm = blank(QSize(60, 60));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    QLinearGradient g(0, 0, 0, 60);
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, QColor(0xE3, 0xF1, 0xEC));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4.5, 2.5, 51, 51), 12, 12);
    art::drawGlyph(p, QRectF(13, 10, 34, 34), glyph, rgb(ui::skin::PrimaryDark));
    return pm;
}

QPixmap marker(bool chosen) {
    QPixmap pm = blank(QSize(63, 16));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(chosen ? QColor(0xD9, 0x82, 0x2B) : QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRectF(0.5, 0.5, 62, 15), 8, 8);
    return pm;
}

QPixmap titleButtons(int state) {
    QPixmap pm = blank(QSize(111, 19));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(0, -8, 111, 27), 8, 8);
    p.fillPath(tab, QColor(0x17, 0x47, 0x3D, 220));
    // the three areas: help 2..35, minimise 35..71, close 71..111
    const QRectF areas[3] = {QRectF(2, 0, 33, 19), QRectF(35, 0, 36, 19), QRectF(71, 0, 40, 19)};
    if (state >= 1 && state <= 3) {
        QPainterPath lit;
        lit.addRoundedRect(areas[state - 1].adjusted(1, -8, -1, -1), 6, 6);
        p.fillPath(lit, state == 3 ? QColor(0xD9, 0x53, 0x4F) : QColor(255, 255, 255, 70));
    }
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setFont(art::font(12, true));
    p.drawText(areas[0], Qt::AlignCenter, QStringLiteral("?"));
    const QPointF m = areas[1].center();
    p.drawLine(QPointF(m.x() - 5, m.y() + 2), QPointF(m.x() + 5, m.y() + 2));
    const QPointF c = areas[2].center();
    p.drawLine(QPointF(c.x() - 4, c.y() - 4), QPointF(c.x() + 4, c.y() + 4));
    p.drawLine(QPointF(c.x() - 4, c.y() + 4), QPointF(c.x() + 4, c.y() - 4));
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(QPointF(35, 4), QPointF(35, 15));
    p.drawLine(QPointF(71, 4), QPointF(71, 15));
    return pm;
}

QPixmap subNavIcon(art::Glyph glyph) {
    QPixmap pm = blank(QSize(48, 48));
    QPainter p(&pm);
    art::drawGlyph(p, QRectF(2, 2, 44, 44), glyph, rgb(ui::skin::PrimaryDark));
    return pm;
}

} // namespace shell::pictures
