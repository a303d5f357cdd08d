#pragma once

#include <QLabel>

namespace ui {

// "暂无数据" centred over a chart (or any widget) while it has nothing to show, so that an empty
// chart is not taken for one still loading or broken.
class EmptyNotice : public QLabel {
    Q_OBJECT
public:
    explicit EmptyNotice(QWidget* over);
    static QString text() { return QStringLiteral("暂无数据"); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void follow();
};

} // namespace ui
