#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the main window and its pages, drawn from their SVG files at the size shown.
namespace shell::pictures {

QPixmap login(qreal dpr);                       // 471 × 265: TF_login's Image1 with its captions and two buttons
QPixmap header(QSize size, qreal dpr);          // Image1: title band with the logo
QPixmap background(QSize size, qreal dpr);      // Image2
QPixmap navButton(const char* name, qreal dpr); // 60 × 60 tile of a navigation button: home, book, ...
QPixmap marker(bool chosen, qreal dpr);         // 63 × 16: c_x (hover) or x_stat (chosen)
QPixmap titleButtons(int state, qreal dpr);     // 111 × 19: c_0 normal, c_1 help, c_2 minimise, c_3 close lit
QIcon subNavIcon(const char* name);             // icon of a sub-navigation button: income, expense, ...

// The home page's small buttons
QIcon chartSettings();
QIcon chartWidth(bool wide); // image 0: widen (arrows out), image 1: narrow (arrows in)
QIcon period();

QPixmap welcome(QSize size, qreal dpr); // TF_welcom's Image1; its lower right part holds the contact card

} // namespace shell::pictures
