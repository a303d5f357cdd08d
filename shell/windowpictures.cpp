#include "windowpictures.h"
#include "svgpicture.h"

namespace shell::pictures {

QPixmap header(QSize size, qreal dpr) {
    return svgPicture(QStringLiteral("header"), size, dpr);
}

QPixmap background(QSize size, qreal dpr) {
    return svgPicture(QStringLiteral("background"), size, dpr);
}

QPixmap navButton(const char* name, qreal dpr) {
    return svgPicture(QStringLiteral("nav-%1").arg(QLatin1String(name)), QSize(60, 60), dpr);
}

QPixmap marker(bool chosen, qreal dpr) {
    return svgPicture(chosen ? QStringLiteral("marker-chosen") : QStringLiteral("marker-hover"), QSize(63, 16), dpr);
}

QPixmap titleButtons(int state, qreal dpr) {
    return svgPicture(QStringLiteral("title-buttons-%1").arg(state), QSize(111, 19), dpr);
}

QIcon subNavIcon(const char* name) {
    return svgIcon(QStringLiteral("sub-%1").arg(QLatin1String(name)));
}

} // namespace shell::pictures
