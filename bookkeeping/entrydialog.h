#pragma once

#include "store/entrykind.h"
#include "ui/recorddialog.h"

class QLineEdit;

namespace ui {
class AmountField;
class LookupCombo;
class DateField;
struct AppContext;
} // namespace ui

namespace bookkeeping {

class CategoryField;
class CategoryPicker;

// The entry dialog of one kind: records a new income or expense entry, or changes the one named by
// EditingEntryId. After every successful save it is in new mode, keeping the date, member and
// account for the next entry. The category comes from the picker (sPageControl1) only.
class EntryDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // EditingEntryId: the entry to change as decimal text, empty for a new one;
    // EditingEntryCategoryName: that entry's sub-category name, shown in the category field.
    EntryDialog(ui::AppContext& ctx, store::EntryKind kind, const QString& EditingEntryId,
                const QString& EditingEntryCategoryName, QWidget* parent);

    store::EntryKind kind() const { return kind_; }
    QString editingEntryId() const { return editingEntryId_; } // emptied by every successful save
    QString chosenCategoryId() const { return chosenCategoryId_; }
    bool entrySaved() const { return lastSaveSucceeded(); }

protected:
    bool validate() override;
    void write() override;
    void afterSaved() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillChoices();
    void loadEntry();
    void openPicker();
    void closePicker();
    void createCategory();
    void choose(qint64 id, const QString& name);

    ui::AppContext& ctx_;
    store::EntryKind kind_;
    QString editingEntryId_;
    QString chosenCategoryId_;

    ui::DateField* date_;      // sDateEdit2
    CategoryField* category_;  // sComboEdit1
    ui::AmountField* amount_;  // sCalcEdit1
    ui::LookupCombo* member_;  // sDBLookupComboBox1
    ui::LookupCombo* account_; // sDBLookupComboBox3
    QLineEdit* note_;          // sEdit2
    CategoryPicker* picker_;   // sPageControl1
};

// "收入记账"
class Tf_shouru_dialog : public EntryDialog {
    Q_OBJECT
public:
    Tf_shouru_dialog(ui::AppContext& ctx, const QString& EditingEntryId, const QString& EditingEntryCategoryName,
                     QWidget* parent)
        : EntryDialog(ctx, store::EntryKind::Income, EditingEntryId, EditingEntryCategoryName, parent) {}
};

// "支出记账"
class Tf_zhichu_dialog : public EntryDialog {
    Q_OBJECT
public:
    Tf_zhichu_dialog(ui::AppContext& ctx, const QString& EditingEntryId, const QString& EditingEntryCategoryName,
                     QWidget* parent)
        : EntryDialog(ctx, store::EntryKind::Expense, EditingEntryId, EditingEntryCategoryName, parent) {}
};

} // namespace bookkeeping
