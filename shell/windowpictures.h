#pragma once

#include "artwork.h"

#include <QPixmap>

// The main window's pictures, drawn in code in the program's colours.
namespace shell::pictures {

QPixmap header(QSize size);           // Image1: title band with the logo
QPixmap background(QSize size);       // Image2
QPixmap navButton(art::Glyph glyph);  // 60 × 60 tile of a navigation button
QPixmap marker(bool chosen);          // 63 × 16: c_x (hover) or x_stat (chosen)
QPixmap titleButtons(int state);      // 111 × 19: c_0 normal, c_1 help, c_2 minimise, c_3 close lit
QPixmap subNavIcon(art::Glyph glyph); // 24 × 24 icon of a sub-navigation button

} // namespace shell::pictures
