#pragma once

#include "store/lookups.h"

#include <QComboBox>
#include <optional>

namespace ui {

// A pick list of members or accounts showing names and keeping ids, in the order given.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    LookupCombo(QWidget* parent, const QString& objectName);

    // Fills the list and selects its first entry (nothing when it is empty).
    void fill(const QList<store::NamedId>& entries);
    // Selects the entry with this id; nothing is selected when the list lacks it.
    void selectId(qint64 id);
    std::optional<qint64> selectedId() const;

    // When nothing is selected: names the missing choice, puts the focus here and returns false.
    // `what` is the thing chosen here ("家庭成员", "账户").
    bool checkSelected(const QString& what);
};

} // namespace ui
