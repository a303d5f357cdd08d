#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Runs `work` on the modal dialog that the next exec() opens, once its event loop runs.
inline void onNextModal(std::function<void(QDialog*)> work) {
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no modal dialog is open");
        work(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}
