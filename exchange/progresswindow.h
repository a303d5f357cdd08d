#pragma once

#include "progress.h"

#include <QProgressDialog>

namespace exchange {

// The progress bar with "取消" of a long import or export step. It shows itself only when the step
// takes longer than a moment; its callback keeps the program answering while the step runs and
// tells the step to stop once "取消" was pressed.
class ProgressWindow {
public:
    ProgressWindow(QWidget* parent, const QString& label);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setLabel(const QString& label);
    // A total of 0 or less shows a bar that only says the step is busy.
    Progress callback();

private:
    QProgressDialog dialog_;
};

} // namespace exchange
