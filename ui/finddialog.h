#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;

namespace ui {

class DataGrid;

// The grid's find dialog (Ctrl+F): finds the next row, from the current one, whose shown text
// contains what was typed, in any column.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(DataGrid* grid);

    // Selects the next matching row after the current one, wrapping round once; false when no
    // row matches.
    bool findNext();

private:
    DataGrid* grid_;
    QLineEdit* text_;
    QLabel* status_;
};

} // namespace ui
