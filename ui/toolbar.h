#pragma once

#include <QFrame>

class QHBoxLayout;
class QPushButton;

namespace ui {

// A page's toolbar panel: buttons of 57 × 25 and other controls from left to right.
class Toolbar : public QFrame {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent, const QString& objectName = QStringLiteral("sPanel4"));

    QPushButton* addButton(const QString& caption, const QString& objectName);
    void addWidget(QWidget* w);
    void addLabel(const QString& text);
    void addSpacing(int px);
    void addStretch();

private:
    QHBoxLayout* layout_;
};

} // namespace ui
