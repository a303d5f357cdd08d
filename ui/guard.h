#pragma once

#include "errortext.h"
#include "messages.h"

#include <exception>
#include <utility>

class QWidget;

namespace ui {

// Runs one event handler's work. An error that escapes it (a DbError with the engine's message,
// a settings write refused, ...) is shown in a message box, in Chinese with the engine's text as
// detail, and the step is abandoned; it never crosses the Qt signal boundary. Returns false when
// the work was abandoned.
template <typename F> bool guard(QWidget* parent, F&& work) {
    try {
        std::forward<F>(work)();
        return true;
    } catch (const std::exception& e) {
        msg::error(parent, errorText(QString::fromUtf8(e.what())));
    } catch (...) {
        msg::error(parent, QStringLiteral("未知错误"));
    }
    return false;
}

} // namespace ui
