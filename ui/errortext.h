#pragma once

#include <QString>

namespace ui {

// The text shown for an error that ended a step. Our own messages are Chinese already and are
// shown as they are; an engine's English message becomes a Chinese sentence saying what failed
// and what to do, followed by the original text as detail.
QString errorText(const QString& message);

} // namespace ui
