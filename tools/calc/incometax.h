#pragma once

#include "store/money.h"

#include <QList>
#include <array>

// Individual income tax on wages under the comprehensive-income rules in force since 2019:
// cumulative withholding month by month with the yearly seven-bracket table.
//
// Month m: cumulative taxable income = m × (salary - 5,000 - special deductions - special
// additional deductions - other deductions), never below zero; cumulative tax = taxable × rate -
// quick deduction, rounded to the cent half away from zero; this month's withholding = cumulative
// tax - what earlier months withheld, never below zero.
namespace tools {

struct TaxBracket {
    store::Money upTo; // yearly cumulative taxable income up to and including; zero for the top bracket
    int ratePercent;
    store::Money quickDeduction;
};

const std::array<TaxBracket, 7>& taxBrackets();

inline constexpr qint64 MonthlyBasicDeductionYuan = 5000;

// The bracket and the tax of a cumulative taxable income.
const TaxBracket& bracketFor(store::Money taxable);
store::Money cumulativeTax(store::Money taxable);

struct TaxInput {
    store::Money salary;     // monthly pay before tax
    store::Money insurance;  // 三险一金, the special deductions
    store::Money additional; // the special additional deductions together
    store::Money other;      // other deductions allowed by law
};

struct TaxMonth {
    int month = 0;
    store::Money income;     // cumulative
    store::Money deductions; // cumulative: basic, special, additional and other
    store::Money taxable;    // cumulative
    int ratePercent = 0;
    store::Money quickDeduction;
    store::Money tax;      // cumulative
    store::Money withheld; // this month
    store::Money net;      // this month's pay after insurance and tax
};

struct TaxYear {
    QList<TaxMonth> months;
    store::Money totalWithheld, totalNet;
};

TaxYear withholdingYear(const TaxInput& in);

} // namespace tools
