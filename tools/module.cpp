// The tools module's entry: the program calls InitDll each time "工具大全" is clicked.
#include "shell/toolsmodule.h"
#include "widgets/toolspage.h"

#include <QEvent>
#include <QWidget>

namespace {

// Keeps the tools page as large as the page host.
class FillHost : public QObject {
public:
    FillHost(QWidget* page, QWidget* host) : QObject(page), page_(page) { host->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            page_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* page_;
};

} // namespace

extern "C" LILI_TOOLS_EXPORT void InitDll(QApplication*, QScreen*, QStyle*, lili::IQueryHost* host, QWidget* pageHost) {
    if (!host || !pageHost)
        return;
    // a second click starts afresh, like every other page
    delete pageHost->findChild<tools::ToolsPage*>(QStringLiteral("toolsPage"), Qt::FindDirectChildrenOnly);
    auto* page = new tools::ToolsPage(host, pageHost);
    new FillHost(page, pageHost);
    page->setGeometry(pageHost->rect());
    page->raise();
    page->show();
}
