#pragma once

#include <QString>

class QWidget;

namespace ui {
struct AppContext;
}

namespace exchange {

// The file dialogs of import and export, or the answer a test put into the context's
// `outside.chooseFile` (it gets the dialog's caption and returns the chosen path; empty: cancelled).
QString chooseFileToOpen(QWidget* parent, const ui::AppContext& ctx, const QString& caption, const QString& filter);
QString chooseFileToSave(QWidget* parent, const ui::AppContext& ctx, const QString& caption,
                         const QString& suggestedName, const QString& filter);

} // namespace exchange
