/*
 * Shows the program's message boxes, or, while a recorder is installed, notes their texts and
 * returns at once without a box. Each public function checks the recorder first, and questions
 * then draw their result from its answer queue.
 */
#include "messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui::msg {

namespace {
// Not owned: the recorder must outlive its installation, and setRecorder(nullptr) brings the boxes
// back.
Recorder* g_recorder = nullptr;

QString title() { return QString::fromUtf8(AppTitle); }

// Callers must have checked g_recorder. With answers {false}, an info() leaves the queue alone,
// the first question returns false and the next one true.
bool record(const QString& text, const QString& caption, bool isQuestion) {
    g_recorder->shown << text;
    g_recorder->captions << caption;
    if (!isQuestion || g_recorder->answers.isEmpty())
        return true;
    return g_recorder->answers.takeFirst();
}
} // namespace

void setRecorder(Recorder* r) { g_recorder = r; }
Recorder* recorder() { return g_recorder; }

void info(QWidget* parent, const QString& text) {
    if (g_recorder) {
        record(text, title(), false);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

void error(QWidget* parent, const QString& text) {
    if (g_recorder) {
        record(text, title(), false);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool question(QWidget* parent, const QString& text, const QString& caption) {
    if (g_recorder)
        return record(text, caption, true);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    // Enter pressed by reflex cancels, which matters for confirmDelete().
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// Unlike question(), sets no default button, so Qt chooses which one Enter presses.
bool yesNo(QWidget* parent, const QString& text, const QString& caption) {
    if (g_recorder)
        return record(text, caption, true);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

} // namespace ui::msg
