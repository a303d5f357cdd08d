#pragma once

#include <QWidget>

class QStackedWidget;

namespace lili {
class IQueryHost;
}

namespace tools {

// 工具大全: the tool buttons down the left edge, where the program's sub-navigation sits, and
// the chosen tool beside them.
class ToolsPage : public QWidget {
    Q_OBJECT
public:
    ToolsPage(lili::IQueryHost* host, QWidget* parent = nullptr);

    void showTool(int index);

private:
    QStackedWidget* stack_;
};

} // namespace tools
