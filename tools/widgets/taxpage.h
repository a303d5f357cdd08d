#pragma once

#include "toolform.h"

namespace tools {

// 个人所得税计算器: a year of cumulative withholding on a monthly salary.
class TaxPage : public ToolForm {
    Q_OBJECT
public:
    explicit TaxPage(QWidget* parent = nullptr);

    bool calculate();

private:
    struct Field {
        const char* label;
        const char* name;
        QLineEdit* edit;
    };
    QLineEdit* salary_;
    QLineEdit* insurance_;
    QList<Field> additional_; // the special additional deductions, each per month
    QLineEdit* other_;
    QTableWidget* table_;
};

} // namespace tools
