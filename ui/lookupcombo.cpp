/*
 * Keeps each entry's id as item data beside its name, so callers read and set the choice by id and
 * never by position.
 */
#include "lookupcombo.h"

#include "messages.h"

namespace ui {

LookupCombo::LookupCombo(QWidget* parent, const QString& objectName) : QComboBox(parent) {
    setObjectName(objectName);
    setEditable(false);
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
}

void LookupCombo::fill(const QList<store::NamedId>& entries) {
    clear();
    for (const store::NamedId& e : entries)
        addItem(e.name, e.id);
    setCurrentIndex(count() > 0 ? 0 : -1);
}

void LookupCombo::selectId(qint64 id) {
    // findData() gives -1 for an unknown id, which clears the selection.
    setCurrentIndex(findData(id));
}

// Test the optional, not the number: an id of 0 would still be a choice.
std::optional<qint64> LookupCombo::selectedId() const {
    if (currentIndex() < 0)
        return std::nullopt;
    return currentData().toLongLong();
}

bool LookupCombo::checkSelected(const QString& what) {
    if (selectedId())
        return true;
    // Without a choice the record would name nothing; an empty list needs the user to add one first.
    if (count() == 0)
        ui::msg::info(window(), QStringLiteral("还没有任何%1，请先添加%1后再保存！").arg(what));
    else
        ui::msg::info(window(), QStringLiteral("请选择%1！").arg(what));
    // Comes after the message box, which blocks until it is closed.
    setFocus();
    return false;
}

} // namespace ui
