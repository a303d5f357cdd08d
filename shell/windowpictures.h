#pragma once

#include <QIcon>
#include <QPixmap>

// The main window's pictures, drawn from their SVG files at the size shown.
namespace shell::pictures {

QPixmap header(QSize size, qreal dpr);        // Image1: title band with the logo
QPixmap background(QSize size, qreal dpr);    // Image2
QPixmap navButton(const char* name, qreal dpr); // 60 × 60 tile of a navigation button: home, book, ...
QPixmap marker(bool chosen, qreal dpr);       // 63 × 16: c_x (hover) or x_stat (chosen)
QPixmap titleButtons(int state, qreal dpr);   // 111 × 19: c_0 normal, c_1 help, c_2 minimise, c_3 close lit
QIcon subNavIcon(const char* name);           // icon of a sub-navigation button: income, expense, ...

} // namespace shell::pictures
