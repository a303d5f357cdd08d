#pragma once

#include <QString>
#include <QStringList>
#include <QList>

class QWidget;

// Every message box of the program goes through here, so that tests can read the texts shown and
// answer the questions asked.
namespace ui::msg {

inline constexpr const char* AppTitle = "栎栎家庭理财软件";
inline constexpr const char* DeleteText = "是否确定删除？删除后数据将无法恢复！";
inline constexpr const char* DeleteCaption = "栎栎理财软件删除提醒";
inline constexpr const char* SavedText = "保存成功！";

// A plain message with an OK button, captioned with the program's title.
void info(QWidget* parent, const QString& text);
// An error text (for example the engine's message), with the warning icon.
void error(QWidget* parent, const QString& text);
// A question with the question icon and the buttons OK and Cancel; true for OK.
bool question(QWidget* parent, const QString& text, const QString& caption);
// A question with Yes and No; true for Yes.
bool yesNo(QWidget* parent, const QString& text, const QString& caption);
// The record delete confirmation: "是否确定删除？删除后数据将无法恢复！", caption "栎栎理财软件删除提醒".
inline bool confirmDelete(QWidget* parent) {
    return question(parent, QString::fromUtf8(DeleteText), QString::fromUtf8(DeleteCaption));
}

// Test hook: while a recorder is installed no box is shown; texts are recorded and questions take
// the queued answers (true when the queue is empty).
struct Recorder {
    QStringList shown;     // every text, in order
    QStringList captions;  // caption of each text
    QList<bool> answers;   // answers for the next questions, first first
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void clear() {
        shown.clear();
        captions.clear();
    }
};
void setRecorder(Recorder* recorder);
Recorder* recorder();

} // namespace ui::msg
