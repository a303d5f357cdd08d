#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace exchange {

// The file dialogs of import and export. Tests install an answer instead: it gets the dialog's
// caption and returns the chosen path (empty: cancelled).
QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter);
QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter);

using FileAnswer = std::function<QString(const QString& caption)>;
void setFileAnswer(FileAnswer answer); // an empty function returns to the real dialogs

} // namespace exchange
