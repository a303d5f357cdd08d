#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Pictures of the program drawn in code, in one style: jade green, warm amber, rounded shapes.
namespace shell::art {

void drawLogo(QPainter& p, const QRectF& r);          // a gold coin with a green leaf
void drawLeafPattern(QPainter& p, const QRect& area); // faint leaves over a background
void drawButton(QPainter& p, const QRectF& r, const QString& text, bool primary);
QFont font(int pixelSize, bool bold = false); // the program's font

// Small line drawings used on picture buttons: one per navigation target.
enum class Glyph {
    Home,
    Book,
    Account,
    Plan,
    Tools,
    Settings,
    Income,
    Expense,
    Borrowed,
    Lent,
    Transfer,
    Budget,
    PlanIn,
    PlanOut
};
void drawGlyph(QPainter& p, const QRectF& r, Glyph glyph, const QColor& color);

} // namespace shell::art
