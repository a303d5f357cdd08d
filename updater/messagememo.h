#pragma once

#include <QPlainTextEdit>

namespace updater {

// The read-only message memo. It keeps its text exactly as built (messages joined by the four
// characters LF CR LF CR, the closing line after CR LF) and shows it with the carriage returns
// left out, so that messages stand one blank line apart.
class MessageMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    static inline const QString Separator = QStringLiteral("\n\r\n\r");

    explicit MessageMemo(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    // The whole text, the separator, then the message.
    void appendMessage(const QString& message);
    // The line as a new line of the memo.
    void addLine(const QString& line);

private:
    QString text_;
};

} // namespace updater
