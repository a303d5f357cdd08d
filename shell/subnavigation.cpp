#include "subnavigation.h"

#include "windowpictures.h"

#include <QButtonGroup>
#include <QToolButton>

namespace shell {

SubNavigation::SubNavigation(const QString& objectName, const QList<Item>& items, QSize buttonSize, QWidget* parent)
    : QFrame(parent), group_(new QButtonGroup(this)) {
    setObjectName(objectName);
    setProperty("role", QStringLiteral("subnav"));
    group_->setExclusive(true);
    const int left = (70 - buttonSize.width()) / 2;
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
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setGeometry(left, top, buttonSize.width(), buttonSize.height());
        group_->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, b] { emit clicked(b->objectName()); });
        top += buttonSize.height() + 8;
    }
}

QToolButton* SubNavigation::button(const QString& objectName) const {
    return findChild<QToolButton*>(objectName);
}

void SubNavigation::press(const QString& objectName) {
    if (QToolButton* b = button(objectName))
        b->setChecked(true);
}

} // namespace shell
