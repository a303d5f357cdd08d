#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Pictures of the home and welcome pages drawn in code, in the style of the SVG pictures (shell/pictures):
// jade green, warm amber, rounded shapes.
namespace shell::art {

void drawLogo(QPainter& p, const QRectF& r);          // a gold coin with a green leaf
void drawButton(QPainter& p, const QRectF& r, const QString& text, bool primary);
QFont font(int pixelSize, bool bold = false); // the program's font

} // namespace shell::art
