/*
 * Attaches keyboard shortcuts to a list page's existing buttons. A key clicks its button rather
 * than running separate code, so both follow one path.
 */
#include "listkeys.h"
#include "datagrid.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QTableView>

namespace ui {

namespace {
// Skips a missing scope or button, leaving that button's tooltip alone. The shortcuts belong to
// `scope`.
void bind(QWidget* scope, Qt::ShortcutContext context, const QList<QKeySequence>& keys, QAbstractButton* button,
          const QString& keyName) {
    if (!scope || !button)
        return;
    for (const QKeySequence& k : keys) {
        auto* s = new QShortcut(k, scope, nullptr, nullptr, context);
        QObject::connect(s, &QShortcut::activated, button, [button] {
            // click() already ignores a disabled button; the visibility test also silences the key
            // of a hidden one.
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), keyName));
}
} // namespace

void bindListKeys(QWidget* page, DataGrid* grid, const ListKeys& keys) {
    QWidget* list = grid ? grid->view() : nullptr;
    // the page's keys work anywhere in its window, the navigation that opened it included
    bind(page, Qt::WindowShortcut, {QKeySequence::New}, keys.add, QStringLiteral("Ctrl+N"));
    // Tooltip only: the grid handles Enter itself.
    if (keys.edit)
        keys.edit->setToolTip(QStringLiteral("%1 (Enter)").arg(keys.edit->text()));
    bind(list, Qt::WidgetShortcut, {QKeySequence(Qt::Key_Delete)}, keys.remove, QStringLiteral("Delete"));
    bind(page, Qt::WindowShortcut, {QKeySequence(Qt::Key_F5)}, keys.refreshButton, QStringLiteral("F5"));
    // Used only without a button, since two F5 shortcuts in one window would be ambiguous and
    // neither would fire activated().
    if (page && !keys.refreshButton && keys.refresh) {
        auto* s = new QShortcut(QKeySequence(Qt::Key_F5), page, nullptr, nullptr, Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, page, keys.refresh);
    }
}

} // namespace ui
