/*
 * Turns the progress reports of a long step into a window-modal bar and carries a press of "取消"
 * back as the callback's false. The callback keeps a pointer to its ProgressWindow, so the window
 * must outlive each copy of it.
 */
#include "progresswindow.h"

#include "ui/messages.h"

#include <QCoreApplication>

namespace exchange {

namespace {
constexpr int Steps = 1000; // the bar's own range: totals of any size fit
} // namespace

ProgressWindow::ProgressWindow(QWidget* parent, const QString& label)
    : dialog_(label, QStringLiteral("取消"), 0, Steps, parent) {
    dialog_.setObjectName(QStringLiteral("progressWindow"));
    dialog_.setWindowTitle(QString::fromUtf8(ui::msg::AppTitle));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(400);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setValue(0);
}

ProgressWindow::~ProgressWindow() {
    dialog_.reset();
}

void ProgressWindow::setLabel(const QString& label) {
    dialog_.setLabelText(label);
    dialog_.setMaximum(Steps);
    dialog_.setValue(0);
}

Progress ProgressWindow::callback() {
    return [this](qint64 done, qint64 total) {
        if (total <= 0) {
            dialog_.setMaximum(0);
            dialog_.setValue(0);
        } else {
            dialog_.setMaximum(Steps);
            // 300 of 1200 gives 250; a `done` beyond the total stays at 1000.
            dialog_.setValue(int(std::min<qint64>(done, total) * Steps / total));
        }
        // Delivers a waiting click on "取消" before wasCanceled is read.
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    };
}

} // namespace exchange
