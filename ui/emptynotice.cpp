/*
 * Draws a hint label over a host widget; an event filter on the host keeps the label at its size,
 * and nothing in the label itself calls show().
 */
#include "emptynotice.h"

#include <QEvent>

namespace ui {

// `over` must not be null: it becomes the parent, is watched for resizes and gives follow() its
// rectangle.
EmptyNotice::EmptyNotice(QWidget* over) : QLabel(text(), over) {
    setObjectName(QStringLiteral("emptyNotice"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("color: #8A9A95; background: transparent;"));
    QFont f = font();
    // the skin may give the font in pixels, where the point size reads -1
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.3);
    else if (f.pixelSize() > 0)
        f.setPixelSize(qRound(f.pixelSize() * 1.3));
    setFont(f);
    over->installEventFilter(this);
    follow();
    hide();
}

bool EmptyNotice::eventFilter(QObject* o, QEvent* e) {
    if (o == parent() && e->type() == QEvent::Resize)
        follow();
    return QLabel::eventFilter(o, e);
}

void EmptyNotice::follow() {
    setGeometry(parentWidget()->rect());
}

} // namespace ui
