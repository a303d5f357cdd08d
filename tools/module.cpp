// The tools module's entry: the program calls InitDll each time "工具大全" is clicked.
#include "toolsapi/toolsmodule.h"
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

void showPage(lili::IQueryHost* host, lili::IQueryHost2* offers, QWidget* pageHost) {
    if (!host || !pageHost)
        return;
    // a second click starts afresh, like every other page
    delete pageHost->findChild<tools::ToolsPage*>(QStringLiteral("toolsPage"), Qt::FindDirectChildrenOnly);
    auto* page = new tools::ToolsPage(host, offers, pageHost);
    new FillHost(page, pageHost);
    page->setGeometry(pageHost->rect());
    page->raise();
    page->show();
}

} // namespace

// What a program of the first contract calls.
extern "C" LILI_TOOLS_EXPORT void InitDll(QApplication*, QScreen*, QStyle*, lili::IQueryHost* host, QWidget* pageHost) {
    showPage(host, nullptr, pageHost);
}

// What a program of the second contract calls instead: the loan's instalments can become a
// recurring expense there.
extern "C" LILI_TOOLS_EXPORT void InitDll2(QApplication*, QScreen*, QStyle*, lili::IQueryHost2* host,
                                           QWidget* pageHost) {
    showPage(host, host, pageHost);
}
