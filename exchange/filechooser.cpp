#include "filechooser.h"

#include <QDir>
#include <QFileDialog>

namespace exchange {

namespace {
FileAnswer& answer() {
    static FileAnswer a;
    return a;
}
} // namespace

void setFileAnswer(FileAnswer a) {
    answer() = std::move(a);
}

QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter) {
    if (answer())
        return answer()(caption);
    return QFileDialog::getOpenFileName(parent, caption, QDir::homePath(), filter);
}

QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter) {
    if (answer())
        return answer()(caption);
    QString selected;
    QString path =
        QFileDialog::getSaveFileName(parent, caption, QDir::home().filePath(suggestedName), filter, &selected);
    // Without a typed suffix the chosen filter decides the format.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += selected.contains(QLatin1String("xlsx")) ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    return path;
}

} // namespace exchange
