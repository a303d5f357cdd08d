/*
 * Wraps one horizontal layout: the add functions append at its right end, so the order of calls is
 * the order on screen. The role set in the constructor selects the toolbar rule of the style
 * sheet.
 */
#include "toolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ui {

Toolbar::Toolbar(QWidget* parent, const QString& objectName) : QFrame(parent), layout_(new QHBoxLayout(this)) {
    setObjectName(objectName);
    setProperty("role", QStringLiteral("toolbar"));
    layout_->setContentsMargins(6, 0, 6, 0);
    layout_->setSpacing(6);
}

QPushButton* Toolbar::addButton(const QString& caption, const QString& objectName) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setAccessibleName(caption);
    b->setFixedSize(57, 25);
    b->setCursor(Qt::PointingHandCursor);
    layout_->addWidget(b);
    return b;
}

// The layout makes the toolbar the widget's parent, whatever parent it had.
void Toolbar::addWidget(QWidget* w) { layout_->addWidget(w); }

void Toolbar::addLabel(const QString& text) { layout_->addWidget(new QLabel(text, this)); }

void Toolbar::addSpacing(int px) { layout_->addSpacing(px); }

void Toolbar::addStretch() { layout_->addStretch(1); }

} // namespace ui
