/*
 * Produces the home and welcome page pictures as pixmaps at run time. The line icons share one
 * helper that prepares a transparent 32 by 32 canvas and a pen, so each icon adds only its
 * strokes; the settings icon is the exception and comes from an SVG picture. The welcome picture
 * is painted back to front on a single painter: sky, hills, tree, texts, step chips and contact
 * card. Each layer covers what lies below it, so the order of the blocks matters.
 */
#include "homepictures.h"

#include "artwork.h"
#include "svgpicture.h"

#include "ui/skin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace shell::homepics {

namespace {
// The pen is set before `draw` runs, so a callback only gives coordinates within 0..32. With a
// width of 3 a stroke reaches 1.5 beyond its line, which is why the shapes keep a few pixels away
// from the edge.
QPixmap icon(const std::function<void(QPainter&)>& draw) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(ui::skin::PrimaryDark), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    return pm;
}
} // namespace

QPixmap settingsIcon() {
    return svgPicture(QStringLiteral("settings-icon"), QSize(32, 32));
}

QPixmap widenIcon(bool wide) {
    // With `wide` false, tip is 4 and base 12: the left head runs (12,10), (4,16), (12,22) and
    // points outwards. With `wide` true the two swap, giving (4,10), (12,16), (4,22), which points
    // inwards. The right head mirrors this through 32 - x.
    return icon([wide](QPainter& p) {
        // arrows pointing outwards to widen, inwards to narrow
        const qreal tip = wide ? 12 : 4, base = wide ? 4 : 12;
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawPolyline(QPolygonF({QPointF(base, 10), QPointF(tip, 16), QPointF(base, 22)}));
        p.drawPolyline(QPolygonF({QPointF(32 - base, 10), QPointF(32 - tip, 16), QPointF(32 - base, 22)}));
    });
}

QPixmap periodIcon() {
    return icon([](QPainter& p) {
        p.drawRoundedRect(QRectF(5, 7, 22, 20), 3, 3);
        p.drawLine(QPointF(5, 13), QPointF(27, 13));
        // The two short strokes run from y 4 to 9 and so cross the frame's top edge at y 7, like
        // the rings of a calendar.
        p.drawLine(QPointF(11, 4), QPointF(11, 9));
        p.drawLine(QPointF(21, 4), QPointF(21, 9));
    });
}

QPixmap welcomePicture(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0xF7, 0xFB, 0xF9));
    sky.setColorAt(1, QColor(0xDD, 0xEE, 0xE8));
    // A new QPixmap has undefined content, so this fill has to cover the whole area before
    // anything else is drawn.
    p.fillRect(pm.rect(), sky);

    // rolling hills and a small oak tree: the family's savings growing
    p.setPen(Qt::NoPen);
    // The hills use fractions of the width and height and stretch with the picture, while the
    // tree, texts and card below have fixed pixel sizes. The far hill must come first because the
    // near one overlaps it.
    QPainterPath far;
    far.moveTo(0, h * 0.72);
    far.cubicTo(w * 0.25, h * 0.60, w * 0.45, h * 0.80, w, h * 0.66);
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.fillPath(far, QColor(0xBF, 0xDF, 0xD3));
    QPainterPath near;
    near.moveTo(0, h * 0.86);
    near.cubicTo(w * 0.3, h * 0.76, w * 0.6, h * 0.95, w, h * 0.84);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.fillPath(near, QColor(0x8C, 0xC7, 0xB2));
    const QPointF trunk(w * 0.16, h * 0.80);
    // The trunk reaches from 70 above its base point to 4 below it. The main crown ends 52 above
    // that point (100 - 48), so it hides the top of the trunk.
    p.fillRect(QRectF(trunk.x() - 6, trunk.y() - 70, 12, 74), QColor(0x8A, 0x5A, 0x36));
    p.setBrush(QColor(0x2E, 0x7D, 0x6B));
    p.drawEllipse(QPointF(trunk.x(), trunk.y() - 100), 62, 48);
    p.setBrush(QColor(0x3E, 0x94, 0x7F));
    p.drawEllipse(QPointF(trunk.x() - 30, trunk.y() - 80), 34, 28);
    p.drawEllipse(QPointF(trunk.x() + 34, trunk.y() - 84), 34, 28);
    for (const QPointF& c : {QPointF(-20, -104), QPointF(24, -96), QPointF(-2, -124), QPointF(40, -70)})
        art::drawLogo(p, QRectF(trunk + c - QPointF(8, 8), QSizeF(16, 16)));

    // title and greeting
    art::drawLogo(p, QRectF(w * 0.34, 46, 52, 52));
    p.setPen(QColor::fromRgb(ui::skin::PrimaryDark));
    p.setFont(art::font(30, true));
    p.drawText(QRectF(w * 0.34 + 64, 42, w * 0.6, 60), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("欢迎使用栎栎家庭理财软件"));
    p.setFont(art::font(15));
    p.setPen(QColor(0x3F, 0x55, 0x4F));
    const QStringList lines = {QStringLiteral("记下每一笔收入和支出，家里的钱从哪里来、到哪里去，一目了然。"),
                               QStringLiteral("账户余额自动结算，借出借入心中有数，预算和计划帮您量入为出。")};
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(w * 0.34, 116 + i * 30, w * 0.64, 26), Qt::AlignVCenter | Qt::AlignLeft, lines[i]);

    // four small steps
    const QStringList steps = {QStringLiteral("① 我要记账"), QStringLiteral("② 账户信息"), QStringLiteral("③ 收支计划"),
                               QStringLiteral("④ 我的主页")};
    p.setFont(art::font(14, true));
    for (int i = 0; i < steps.size(); ++i) {
        // Chips are 108 wide at a pitch of 120, leaving gaps of 12. The row takes 3 * 120 + 108 =
        // 468 pixels from 0.34 w, so it fits only if w is about 710 or more.
        const QRectF chip(w * 0.34 + i * 120, 196, 108, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRoundedRect(chip, 16, 16);
        p.setPen(QColor::fromRgb(ui::skin::Primary));
        p.drawText(chip, Qt::AlignCenter, steps[i]);
    }

    // the contact card in the lower right part, under the click area
    const QRectF card(w - 246, 292, 236, 180);
    p.setPen(QPen(QColor(0xE0, 0x93, 0x2C), 1.5));
    QLinearGradient amber(card.topLeft(), card.bottomLeft());
    amber.setColorAt(0, QColor(0xFF, 0xF6, 0xE6));
    amber.setColorAt(1, QColor(0xFD, 0xE7, 0xC2));
    p.setBrush(amber);
    p.drawRoundedRect(card, 14, 14);
    p.setPen(QColor(0xB0, 0x65, 0x12));
    p.setFont(art::font(20, true));
    p.drawText(QRectF(card.left(), card.top() + 24, card.width(), 36), Qt::AlignCenter, QStringLiteral("联系我们"));
    p.setFont(art::font(13));
    p.setPen(QColor(0x5A, 0x46, 0x2E));
    p.drawText(QRectF(card.left() + 12, card.top() + 66, card.width() - 24, 50), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("使用中有疑问或建议？\n点这里告诉我们"));
    art::drawButton(p, QRectF(card.center().x() - 60, card.bottom() - 50, 120, 32), QStringLiteral("马上联系"), true);
    return pm;
}

} // namespace shell::homepics
