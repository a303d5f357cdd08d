/*
 * Keeps the text as built apart from the text on show: appendMessage and addLine extend text_ and
 * pass it through setText, which shows it again and scrolls to the end.
 */
#include "messagememo.h"

#include <QScrollBar>

namespace updater {

MessageMemo::MessageMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void MessageMemo::setText(const QString& text) {
    text_ = text;
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    setPlainText(shown);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void MessageMemo::appendMessage(const QString& message) {
    setText(text_ + Separator + message);
}

void MessageMemo::addLine(const QString& line) {
    // An empty memo, or one ending in LF, needs no break before the line.
    if (text_.isEmpty() || text_.endsWith(QLatin1Char('\n')))
        setText(text_ + line);
    else
        setText(text_ + QStringLiteral("\r\n") + line);
}

} // namespace updater
