#pragma once

#include "ui/messages.h"

// Installs a message recorder for the lifetime of a test: no box is shown, texts are recorded,
// questions take the queued answers.
class MsgRecorder : public ui::msg::Recorder {
public:
    MsgRecorder() { ui::msg::setRecorder(this); }
    ~MsgRecorder() { ui::msg::setRecorder(nullptr); }
    MsgRecorder(const MsgRecorder&) = delete;
    MsgRecorder& operator=(const MsgRecorder&) = delete;
};
