#pragma once

#include "toolform.h"

#include "calc/loan.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace lili {
class IQueryHost2;
}

namespace tools {

// 房贷/贷款计算器: equal installment or equal principal, with an optional prepayment.
class LoanPage : public ToolForm {
    Q_OBJECT
public:
    // With `offers`, the schedule can become a recurring expense of the program ("生成周期记账").
    explicit LoanPage(lili::IQueryHost2* offers = nullptr, QWidget* parent = nullptr);

    bool calculate(); // false when an input is not usable; the message says which
    // Writes the schedule as shown; returns the error text, empty on success.
    QString exportCsv(const QString& path) const;

private:
    void exportClicked();
    void recurringClicked();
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
    QPushButton* recurring_ = nullptr;
    lili::IQueryHost2* offers_;
    LoanTerms terms_;       // of the result shown
    LoanSchedule schedule_;
};

} // namespace tools
