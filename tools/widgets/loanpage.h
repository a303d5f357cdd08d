#pragma once

#include "toolform.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tools {

// 房贷/贷款计算器: equal installment or equal principal, with an optional prepayment.
class LoanPage : public ToolForm {
    Q_OBJECT
public:
    explicit LoanPage(QWidget* parent = nullptr);

    bool calculate(); // false when an input is not usable; the message says which
    // Writes the schedule as shown; returns the error text, empty on success.
    QString exportCsv(const QString& path) const;

private:
    void exportClicked();
    void updatePrepayFields();

    QLineEdit* amount_;
    QLineEdit* rate_;
    QLineEdit* term_;
    QComboBox* termUnit_;
    QRadioButton* installment_;
    QRadioButton* principal_;
    QCheckBox* prepay_;
    QLineEdit* prepayMonth_;
    QLineEdit* prepayAmount_;
    QComboBox* prepayMode_;
    QTableWidget* table_;
    QPushButton* export_;
};

} // namespace tools
