#pragma once

#include <QWidget>

class QStackedWidget;

namespace lili {
class IQueryHost;
class IQueryHost2;
} // namespace lili

namespace tools {

// 工具大全: the tool buttons down the left edge, where the program's sub-navigation sits, and
// the chosen tool beside them.
class ToolsPage : public QWidget {
    Q_OBJECT
public:
    // `offers` is the same host when the program speaks the second contract, else null.
    ToolsPage(lili::IQueryHost* host, lili::IQueryHost2* offers, QWidget* parent = nullptr);

    void showTool(int index);

private:
    QStackedWidget* stack_;
};

} // namespace tools
