#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace shell {

// The program's pictures are SVG files among the resources (shell/pictures/NAME.svg); these draw
// one at the size a widget shows it, sharp at any device pixel ratio.
QPixmap svgPicture(const QString& name, QSize size, qreal dpr = 1.0);
QIcon svgIcon(const QString& name);

} // namespace shell
