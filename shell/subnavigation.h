#pragma once

#include <QFrame>

class QToolButton;

namespace shell {

// A narrow panel of picture buttons lying over the page host's left edge: sPanel5 (bookkeeping)
// and sPanel2 (planning). One button of a panel stays pressed.
class SubNavigation : public QFrame {
    Q_OBJECT
public:
    struct Item {
        const char* objectName;
        const char* caption;
        const char* picture; // pictures/sub-NAME.svg
    };
    SubNavigation(const QString& objectName, const QList<Item>& items, QSize buttonSize, QWidget* parent);

    QToolButton* button(const QString& objectName) const;
    void press(const QString& objectName); // mark pressed without clicking

signals:
    void clicked(const QString& objectName);
};

} // namespace shell
