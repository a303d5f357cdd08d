#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

// Asked now and then during a long step with how far it has come (a total of 0 or less: only
// busy); returning false asks the step to stop.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The one window of every long step (export, import, backup, restore, reports). From the moment it
// is made, no click, key or close reaches any window that was open before it, so nothing the step
// depends on (the page it started from, the main window) can be closed or replaced while the step
// lets the program paint; navigation simply waits. The window itself belongs to no widget, so
// nothing the step's page does can delete it; it is drawn only when the step takes longer than a
// moment, over the window of `over`. "取消" (or closing it) asks the step to stop.
class ProgressWindow {
public:
    ProgressWindow(QWidget* over, const QString& label);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setLabel(const QString& label);
    // Moves the bar, lets the program paint and answer the window, and says whether to go on.
    bool report(qint64 done, qint64 total);
    // report() as a callback for the step.
    Progress callback();
    bool wasCancelled() const;

    // Runs `work` on a worker thread while this thread keeps the window painted and answering;
    // `work` is given a progress callback it may call from its thread. Rethrows what `work` threw.
    // `work` must not touch widgets or the window's database connection.
    void runAside(const std::function<void(const Progress&)>& work);

    // True while a progress window is open anywhere in the program.
    static bool active();

private:
    class InputBlock;
    std::unique_ptr<InputBlock> block_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace ui
