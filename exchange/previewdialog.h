#pragma once

#include "bill.h"
#include "importer.h"
#include "previewmodel.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace store {
class Database;
}
namespace ui {
class LookupCombo;
}

namespace exchange {

class PreviewFilter;
class PreviewModel;

// Shows every line of a bill before anything is written: what is imported where, and what is
// skipped and why. The user picks the account, the member, the columns of a generic CSV and the
// sub-category of single lines or of a selection; "导入" writes it all in one transaction.
class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `progress` follows the planning of a long bill and may cancel it (ImportCancelled).
    ImportPreviewDialog(store::Database& db, Bill bill, const QString& memberName, QWidget* parent = nullptr,
                        const Progress& progress = {});

    const ImportPlan& plan() const { return plan_; }
    PreviewModel* model() const { return model_; }
    QTableView* table() const { return table_; }

    // Sets the sub-category of the selected lines of its kind; returns how many took it.
    int applyCategoryToSelection(store::EntryKind kind, qint64 categoryId);
    // Imports the selected lines marked "已导入过" or "可能重复" all the same; returns how many.
    int importSelectionAnyway();
    // Makes the moves of the selected lines' kinds (or counterparties) transfers to or from the
    // account; the import learns the rule. Returns how many lines gave a kind.
    int moveSelectionTo(qint64 accountId);
    // Shows only the lines of one filter.
    void setLineFilter(LineFilter f);
    // Runs the import of a copy of the plan, asking first when lines cannot be read; on success
    // shows the summary and closes. Returns the summary when it committed. While it runs the
    // preview takes no input, and a second call does nothing.
    std::optional<ImportSummary> importNow();

    // Closing is refused while the import runs.
    void reject() override;

private:
    // The dialog's rows, top to bottom; each connects its own controls.
    QHBoxLayout* accountRow();
    void buildMapping(QWidget* row);
    QHBoxLayout* filterRow();
    QTableView* linesTable();
    QHBoxLayout* categoryRow();
    QHBoxLayout* moveRow();
    QHBoxLayout* buttonRow();
    void replan();
    void refreshSummary();
    void fillCategoryCombo();
    void applyChosenCategory();
    void openRules();
    QList<int> selectedLines() const;

    store::Database& db_;
    Bill bill_;
    QString memberName_;
    ImportPlan plan_;
    PreviewModel* model_;
    PreviewFilter* filter_;
    QTableView* table_;
    QComboBox* filterCombo_;
    ui::LookupCombo* moveAccount_;
    ui::LookupCombo* account_;
    ui::LookupCombo* member_;
    QComboBox* category_;
    QLabel* summary_;
    QList<QComboBox*> mapping_;
    bool importing_ = false;
};

} // namespace exchange
