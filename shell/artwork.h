#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// Pictures of the program drawn in code, in one style: jade green, warm amber, rounded shapes.
namespace shell::art {

void drawLogo(QPainter& p, const QRectF& r);                // a gold coin with a green leaf
void drawLeafPattern(QPainter& p, const QRect& area);        // faint leaves over a background
void drawButton(QPainter& p, const QRectF& r, const QString& text, bool primary);

} // namespace shell::art
