#pragma once

#include "templatestore.h"

#include "ui/recorddialog.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace ui {
class AmountField;
class DateField;
class LookupCombo;
} // namespace ui

namespace recurring {

// "周期记账": adds a template, or changes the one whose id is given. What an entry or a transfer
// has, plus the rule: every N days, weeks, months or years from a first day, with an optional end.
class Tf_zhouqi_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    Tf_zhouqi_dialog(store::Database& db, qint64 editingId, QWidget* parent);

    // A new template proposed by someone else (a loan's instalments from the tools): the fields
    // start as in `draft`, what it leaves at 0 (category, member, account) for the user to choose.
    void propose(const Template& draft);
    // How many templates this dialog has saved so far ("保存并继续添加" saves one each time).
    int savedCount() const { return savedCount_; }

protected:
    bool validate() override;
    void write() override;
    void afterSaved() override;

private:
    void kindChanged();
    void endChanged();
    void load(const Template& t);
    Template current() const;

    store::Database& db_;
    qint64 editingId_;
    QComboBox* kind_;
    QComboBox* category_;
    ui::LookupCombo* member_;
    ui::LookupCombo* account_;
    ui::LookupCombo* toAccount_;
    ui::AmountField* amount_;
    QLineEdit* note_;
    QSpinBox* every_;
    QComboBox* unit_;
    ui::DateField* first_;
    QComboBox* end_;
    ui::DateField* lastDay_;
    QSpinBox* times_;
    int savedCount_ = 0;
};

} // namespace recurring
