#include "subnavigation.h"

#include "windowpictures.h"

#include "ui/accessibility.h"

#include <QToolButton>

namespace shell {

SubNavigation::SubNavigation(const QString& objectName, const QList<Item>& items, QSize buttonSize, QWidget* parent)
    : QFrame(parent) {
    setObjectName(objectName);
    setProperty("role", QStringLiteral("subnav"));
    int top = 8;
    for (const Item& item : items) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(item.objectName));
        const QString caption = QString::fromUtf8(item.caption);
        b->setText(caption);
        b->setAccessibleName(caption);
        b->setToolTip(caption);
        b->setIcon(pictures::subNavIcon(item.picture));
        b->setIconSize(QSize(26, 26));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        ui::a11y::setRole(b, QAccessible::Button); // a button that stays pressed, not a check box
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        // a longer caption ("周期记账") widens its button within the panel instead of being cut
        b->ensurePolished();
        const int width = qBound(buttonSize.width(), b->sizeHint().width(), 66);
        b->setGeometry((70 - width) / 2, top, width, buttonSize.height());
        connect(b, &QToolButton::clicked, this, [this, b] {
            press(b->objectName());
            emit clicked(b->objectName());
        });
        top += buttonSize.height() + 8;
    }
}

QToolButton* SubNavigation::button(const QString& objectName) const {
    return findChild<QToolButton*>(objectName);
}

void SubNavigation::press(const QString& objectName) {
    if (QToolButton* b = button(objectName))
        ui::a11y::pressOnly(b); // not a button group: there only the pressed button is a Tab stop
}

} // namespace shell
