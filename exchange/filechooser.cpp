/*
 * Each chooser returns one path, or an empty string on cancel; an answer function set in the
 * context replaces the dialog and gets only the caption.
 */
#include "filechooser.h"

#include "ui/appcontext.h"

#include <QDir>
#include <QFileDialog>

namespace exchange {

QString chooseFileToOpen(QWidget* parent, const ui::AppContext& ctx, const QString& caption, const QString& filter) {
    if (ctx.outside.chooseFile)
        return ctx.outside.chooseFile(caption);
    return QFileDialog::getOpenFileName(parent, caption, QDir::homePath(), filter);
}

QString chooseFileToSave(QWidget* parent, const ui::AppContext& ctx, const QString& caption,
                         const QString& suggestedName, const QString& filter) {
    if (ctx.outside.chooseFile)
        return ctx.outside.chooseFile(caption);
    // Qt stores the filter in use here. A name typed as "账单" under the xlsx filter becomes
    // "账单.xlsx"; a cancelled dialog stays empty.
    QString selected;
    QString path =
        QFileDialog::getSaveFileName(parent, caption, QDir::home().filePath(suggestedName), filter, &selected);
    // Without a typed suffix the chosen filter decides the format.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += selected.contains(QLatin1String("xlsx")) ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    return path;
}

} // namespace exchange
