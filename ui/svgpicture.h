#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace ui {

// The program's pictures are SVG files among the resources (ui/pictures/NAME.svg): a picture
// changes without a change of code, and stays sharp at any device pixel ratio.

// NAME drawn once at the size a widget shows it; keep the pixmap rather than drawing it on every paint.
QPixmap svgPicture(const QString& name, QSize size, qreal dpr = 1.0);
// NAME as an icon, drawn at whatever size and pixel ratio a button asks of it.
QIcon svgIcon(const QString& name);

} // namespace ui
