/*
 * Builds the search box of a grid and runs the search. Each press of the next button calls
 * findNext(), which starts from the grid's current row and moves that row to the match, so
 * repeated presses walk through the matches without any position kept in the dialog.
 */
#include "finddialog.h"
#include "datagrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

FindDialog::FindDialog(DataGrid* grid) : QDialog(grid), grid_(grid) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    auto* label = new QLabel(QStringLiteral("查找内容："), this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("findText"));
    text_->setAccessibleName(label->text());
    label->setBuddy(text_);
    auto* next = new QPushButton(QStringLiteral("查找下一个"), this);
    next->setObjectName(QStringLiteral("findNext"));
    // Lets Enter in the text field start the search.
    next->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    status_ = new QLabel(this);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(360, 100);

    connect(next, &QPushButton::clicked, this, [this] {
        status_->setText(findNext() ? QString() : QStringLiteral("找不到“%1”").arg(text_->text()));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool FindDialog::findNext() {
    const QString needle = text_->text();
    if (needle.isEmpty())
        return false;
    QueryModel* m = grid_->model();
    // the whole list, so that the search can wrap round to its top
    while (m->canFetchMore())
        m->fetchMore();
    // Read only after the fetching above, because fetched rows raise the count.
    const int n = m->rowCount();
    const int current = grid_->currentRow();
    // from the row after the current one round to the current one itself
    for (int step = 1; step <= n; ++step) {
        // With 5 rows and row 3 current, the steps visit 4, 0, 1, 2, 3. An empty list has n = 0,
        // so the loop body and its modulo never run.
        const int row = (current + step) % n;
        for (int c = 0; c < m->columnCount(); ++c) {
            // Compares the model's display text, so a number or date matches as it is shown.
            if (m->data(m->index(row, c)).toString().contains(needle, Qt::CaseInsensitive)) {
                grid_->selectRow(row);
                grid_->view()->scrollTo(m->index(row, 0));
                return true;
            }
        }
    }
    return false;
}

} // namespace ui
