/*
 * Maps each picture of the window to an SVG name and a size, and leaves the drawing to the shared
 * SVG helpers. Pictures of fixed size carry their dimensions here, while those that stretch take
 * the caller's size; sizes are passed apart from the pixel ratio.
 */
#include "windowpictures.h"

#include "ui/svgpicture.h"

namespace shell::pictures {

using ui::svgIcon;
using ui::svgPicture;

QPixmap login(qreal dpr) {
    return svgPicture(QStringLiteral("login"), QSize(471, 265), dpr);
}

QPixmap header(QSize size, qreal dpr) {
    return svgPicture(QStringLiteral("header"), size, dpr);
}

QPixmap background(QSize size, qreal dpr) {
    return svgPicture(QStringLiteral("background"), size, dpr);
}

QPixmap navButton(const char* name, qreal dpr) {
    // The name becomes part of the picture's name: "home" asks for "nav-home".
    return svgPicture(QStringLiteral("nav-%1").arg(QLatin1String(name)), QSize(60, 60), dpr);
}

QPixmap marker(bool chosen, qreal dpr) {
    return svgPicture(chosen ? QStringLiteral("marker-chosen") : QStringLiteral("marker-hover"), QSize(63, 16), dpr);
}

QPixmap titleButtons(int state, qreal dpr) {
    // The state number selects the picture directly, so state 2 asks for "title-buttons-2".
    return svgPicture(QStringLiteral("title-buttons-%1").arg(state), QSize(111, 19), dpr);
}

QIcon subNavIcon(const char* name) {
    return svgIcon(QStringLiteral("sub-%1").arg(QLatin1String(name)));
}

QIcon chartSettings() {
    return svgIcon(QStringLiteral("chart-settings"));
}

QIcon chartWidth(bool wide) {
    // The icon shows what a click would do, not the present state: a wide chart gets the narrowing
    // arrows.
    return svgIcon(wide ? QStringLiteral("chart-narrow") : QStringLiteral("chart-widen"));
}

QIcon period() {
    return svgIcon(QStringLiteral("period"));
}

QPixmap welcome(QSize size, qreal dpr) {
    return svgPicture(QStringLiteral("welcome"), size, dpr);
}

} // namespace shell::pictures
