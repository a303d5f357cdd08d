// The line drawings of the navigation and sub-navigation buttons, drawn on a 100 × 100 grid.
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace shell::art {

namespace {

// l runs from the tip back along the shaft, and setLength() and setAngle() keep a line's first
// point, so both head strokes start at the tip. They are 14 long and lie 35 degrees to either side
// of the shaft, whatever its direction.
void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(14);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(14);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// Restoring the painter gives the caller its pen and brush back, which the arrow() drawn after a
// coin depends on. The hole is only outlined, 0.6 r wide: 14.4 for a radius of 24.
void coin(QPainter& p, QPointF c, qreal r, const QColor& color) {
    p.save();
    p.setBrush(QColor(0xF2, 0xA5, 0x41));
    p.setPen(QPen(color, 5));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - r * 0.3, c.y() - r * 0.3, r * 0.6, r * 0.6));
    p.restore();
}

// Uses the caller's pen and brush. The shoulders are an open curve 40 wide that ends 40 below the
// head's centre.
void person(QPainter& p, QPointF head) {
    p.drawEllipse(head, 10, 10);
    QPainterPath body;
    body.moveTo(head.x() - 20, head.y() + 40);
    body.cubicTo(head.x() - 20, head.y() + 12, head.x() + 20, head.y() + 12, head.x() + 20, head.y() + 40);
    p.drawPath(body);
}

void listLines(QPainter& p, qreal top) {
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(34, top + i * 14), QPointF(70, top + i * 14));
}

} // namespace

void drawGlyph(QPainter& p, const QRectF& r, Glyph glyph, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to r's corner and maps 100 units to its width and height, so the cases
    // below use grid numbers at any size. The two factors are separate: an r that is not square
    // stretches the drawing, pen widths included.
    p.translate(r.topLeft());
    p.scale(r.width() / 100.0, r.height() / 100.0);
    QPen pen(color, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QColor soft(color.red(), color.green(), color.blue(), 40);

    switch (glyph) {
    case Glyph::Home: {
        QPainterPath roof;
        roof.moveTo(14, 50);
        roof.lineTo(50, 18);
        roof.lineTo(86, 50);
        // Drawn before a brush is set, since a brush would fill the open path as a triangle.
        p.drawPath(roof);
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(24, 44, 52, 40), 4, 4);
        p.setBrush(QColor(0xF2, 0xA5, 0x41));
        p.drawRoundedRect(QRectF(43, 60, 14, 24), 3, 3);
        break;
    }
    case Glyph::Book:
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(20, 14, 52, 72), 6, 6);
        p.drawLine(QPointF(32, 14), QPointF(32, 86));
        listLines(p, 34);
        p.setPen(QPen(QColor(0xE0, 0x93, 0x2C), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(84, 30), QPointF(62, 74));
        break;
    case Glyph::Account:
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(14, 28, 72, 52), 8, 8);
        p.drawLine(QPointF(22, 28), QPointF(64, 14));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(58, 44, 28, 20), 6, 6);
        p.setBrush(QColor(0xF2, 0xA5, 0x41));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(70, 54), 4, 4);
        break;
    case Glyph::Plan:
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(16, 22, 68, 62), 6, 6);
        p.drawLine(QPointF(16, 40), QPointF(84, 40));
        p.drawLine(QPointF(34, 14), QPointF(34, 28));
        p.drawLine(QPointF(66, 14), QPointF(66, 28));
        p.setPen(QPen(QColor(0xE0, 0x93, 0x2C), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(34, 62), QPointF(46, 72), QPointF(68, 50)}));
        break;
    case Glyph::Tools: {
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(12, 38, 76, 44), 6, 6);
        p.drawRoundedRect(QRectF(36, 24, 28, 14), 4, 4);
        p.drawLine(QPointF(12, 56), QPointF(88, 56));
        p.setBrush(QColor(0xF2, 0xA5, 0x41));
        p.drawRoundedRect(QRectF(44, 50, 12, 12), 2, 2);
        break;
    }
    case Glyph::Settings: {
        p.setBrush(soft);
        QPainterPath gear;
        // Every tooth is the same rectangle above the centre, turned in steps of 45 degrees; the
        // inner save() and restore() keep the turns from adding up. The teeth reach in to 22 from
        // the centre, so the circle of radius 24 drawn next overlaps their ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(50, 50);
            p.rotate(i * 45);
            p.drawRoundedRect(QRectF(-7, -38, 14, 16), 3, 3);
            p.restore();
        }
        p.drawEllipse(QPointF(50, 50), 24, 24);
        p.setBrush(QColor(0xF2, 0xA5, 0x41));
        p.drawEllipse(QPointF(50, 50), 9, 9);
        break;
    }
    case Glyph::Income:
        coin(p, QPointF(50, 62), 24, color);
        arrow(p, QPointF(50, 6), QPointF(50, 34));
        break;
    case Glyph::Expense:
        coin(p, QPointF(50, 62), 24, color);
        arrow(p, QPointF(50, 34), QPointF(50, 6));
        break;
    // The arrow points away from the person here and towards the person for Lent; the rest of the
    // two drawings is the same.
    case Glyph::Borrowed:
        person(p, QPointF(30, 28));
        coin(p, QPointF(72, 66), 16, color);
        arrow(p, QPointF(60, 30), QPointF(84, 30));
        break;
    case Glyph::Lent:
        person(p, QPointF(30, 28));
        coin(p, QPointF(72, 66), 16, color);
        arrow(p, QPointF(84, 30), QPointF(60, 30));
        break;
    case Glyph::Transfer:
        arrow(p, QPointF(16, 34), QPointF(84, 34));
        arrow(p, QPointF(84, 66), QPointF(16, 66));
        break;
    case Glyph::Budget: {
        p.setBrush(soft);
        p.drawEllipse(QPointF(50, 50), 34, 34);
        p.setBrush(QColor(0xF2, 0xA5, 0x41));
        // drawPie() counts in sixteenths of a degree, anticlockwise from three o'clock. The slice
        // starts at twelve o'clock and, its span being negative, runs clockwise over 120 degrees,
        // a third of the circle.
        p.drawPie(QRectF(16, 16, 68, 68), 90 * 16, -120 * 16);
        break;
    }
    case Glyph::PlanIn:
    case Glyph::PlanOut:
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(18, 12, 52, 74), 6, 6);
        listLines(p, 30);
        // arrow() draws with whatever pen is set, so this one has to come first. The arrow points
        // down for PlanIn and up for PlanOut.
        p.setPen(QPen(QColor(0xE0, 0x93, 0x2C), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (glyph == Glyph::PlanIn)
            arrow(p, QPointF(82, 58), QPointF(82, 88));
        else
            arrow(p, QPointF(82, 88), QPointF(82, 58));
        break;
    }
    p.restore();
}

} // namespace shell::art
