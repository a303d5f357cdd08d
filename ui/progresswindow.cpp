/*
 * Keeps the program painting and cancellable during a long step while the windows already open
 * take no input. An event filter on the application remembers the windows visible at construction,
 * and a modal progress dialog built after it shows the bar. Progress goes through report(), which
 * also runs pending events so that a click on cancel is noticed. runAside() moves the step to a
 * worker thread and has a timer pass the worker's latest figures to report().
 */
#include "progresswindow.h"

#include "messages.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <exception>
#include <thread>

namespace ui {

namespace {
constexpr int Steps = 1000; // the bar's own range: totals of any size fit
// Raised by the constructor and lowered by the destructor; a count rather than a flag, so that
// active() stays right when windows overlap.
int openWindows = 0;

bool isInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
} // namespace

// Swallows the user's input to every window that was open when the step began (and the close
// button of each), until the step ends. Windows opened later (the progress window, a question
// the step asks) take input as usual.
class ProgressWindow::InputBlock : public QObject {
public:
    InputBlock() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                blocked_ << QPointer<QWidget>(w);
        qApp->installEventFilter(this);
    }
    ~InputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type t = event->type();
        // A spontaneous close comes from the window system, as from the title bar; a close()
        // called by the program passes through.
        const bool close = t == QEvent::Close && event->spontaneous();
        if (!close && !isInput(t))
            return false;
        // A shortcut may be delivered to an object that is neither a widget nor a window, so the
        // active window is checked as well.
        if (t == QEvent::Shortcut || t == QEvent::ShortcutOverride) {
            if (!isBlocked(QApplication::activeWindow()) && !isBlocked(target))
                return false;
        } else if (!isBlocked(target)) {
            return false;
        }
        if (t == QEvent::ShortcutOverride)
            event->accept(); // taken as the focus widget's own key, so no shortcut fires
        else
            event->ignore();
        return true;
    }

private:
    bool isBlocked(QObject* target) const {
        if (!target)
            return false;
        QWidget* window = nullptr;
        if (target->isWidgetType())
            window = static_cast<QWidget*>(target)->window();
        for (const QPointer<QWidget>& w : blocked_) {
            if (!w)
                continue;
            // Input reaches the native QWindow before the widget inside it, so a target that is no
            // widget is compared with the window's handle.
            if (window == w || (!window && target == w->windowHandle()))
                return true;
        }
        return false;
    }

    QList<QPointer<QWidget>> blocked_;
};

// block_ is declared before dialog_ and so is built first: the dialog is not yet among the windows
// it records and keeps its input.
ProgressWindow::ProgressWindow(QWidget* over, const QString& label)
    : block_(std::make_unique<InputBlock>()),
      dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, Steps)) {
    ++openWindows;
    QProgressDialog& d = *dialog_;
    d.setObjectName(QStringLiteral("progressWindow"));
    d.setAccessibleName(label);
    d.setWindowTitle(QString::fromUtf8(msg::AppTitle));
    d.setWindowModality(Qt::ApplicationModal);
    d.setMinimumDuration(400);
    // Without these two the dialog would hide or reset itself on reaching the maximum, though the
    // step may go on under a new label.
    d.setAutoClose(false);
    d.setAutoReset(false);
    d.setMinimumWidth(360);
    d.setValue(0);
    if (QWidget* w = over ? over->window() : nullptr) {
        d.adjustSize();
        d.move(w->geometry().center() - QPoint(d.width() / 2, d.height() / 2));
    }
}

// The dialog goes first and the block last, so the older windows take no input until the dialog is
// gone.
ProgressWindow::~ProgressWindow() {
    dialog_->reset();
    dialog_.reset();
    block_.reset();
    --openWindows;
}

bool ProgressWindow::active() {
    return openWindows > 0;
}

void ProgressWindow::setLabel(const QString& label) {
    dialog_->setLabelText(label);
    dialog_->setAccessibleName(label);
    // Brings back the normal range in case the last report() had switched to the busy display.
    dialog_->setMaximum(Steps);
    dialog_->setValue(0);
}

bool ProgressWindow::wasCancelled() const {
    return dialog_->wasCanceled();
}

bool ProgressWindow::report(qint64 done, qint64 total) {
    if (total <= 0) {
        // A range of 0 to 0 is how Qt shows a busy indicator.
        dialog_->setMaximum(0);
        dialog_->setValue(0);
    } else {
        dialog_->setMaximum(Steps);
        // 50 of 200 gives 50 × 1000 / 200 = 250 of the 1000 steps; a done beyond total stops at
        // 1000.
        dialog_->setValue(int(std::clamp<qint64>(done, 0, total) * Steps / total));
    }
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

Progress ProgressWindow::callback() {
    // Captures this, so the callback must not be called after the window is destroyed.
    return [this](qint64 done, qint64 total) { return report(done, total); };
}

// The worker leaves its figures in atomics and this thread reads them on a timer, so the dialog is
// touched from this thread alone. Until work first reports, total is 0 and the bar shows busy.
void ProgressWindow::runAside(const std::function<void(const Progress&)>& work) {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::exception_ptr error;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work([&](qint64 d, qint64 t) {
                done = d;
                total = t;
                return !stop.load();
            });
        } catch (...) {
            error = std::current_exception();
        }
        // Set before the quit is posted, so that once the loop returns because of it, the while
        // condition below is already false.
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // A cancel is passed on as false from the worker's next progress call; work that ignores
        // it runs to its end.
        if (!report(done, total))
            stop = true;
    });
    tick.start();
    while (!finished)
        loop.exec();
    // The join comes before the rethrow: destroying a thread still joinable ends the program, and
    // the worker uses locals of this function. It also makes error readable without a lock.
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace ui
