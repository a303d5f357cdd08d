#pragma once

#include "toolform.h"

class QComboBox;
class QDateEdit;

namespace tools {

// 存款利息计算器: current accounts and fixed terms, with rolling over.
class DepositPage : public ToolForm {
    Q_OBJECT
public:
    explicit DepositPage(QWidget* parent = nullptr);

    bool calculate();

private:
    void termChanged();

    QLineEdit* amount_;
    QComboBox* term_;
    QLineEdit* rate_;
    QDateEdit* start_;
    QLineEdit* days_;
    QComboBox* rollover_;
    QLineEdit* rollovers_;
    QTableWidget* table_;
};

} // namespace tools
