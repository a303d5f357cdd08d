/*
 * Takes a monthly salary with its deductions and shows the tax withheld month by month. The
 * constructor builds the inputs, button and table from ToolForm's helpers; the button and the
 * Return key both lead to calculate(). That method reads each field in turn, stops at the first
 * refused one through showError(), and otherwise hands a TaxInput to withholdingYear() and puts
 * the result into the table and the summary. The positions in additional_ matter, because
 * calculate() picks two of its entries by index.
 */
#include "taxpage.h"

#include "calc/amounts.h"
#include "calc/incometax.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tools {

using store::Money;

TaxPage::TaxPage(QWidget* parent) : ToolForm(QStringLiteral("每月收入与扣除（元）"), parent) {
    setObjectName(QStringLiteral("taxPage"));
    salary_ = addLine(QStringLiteral("税前工资："), "taxSalary", QStringLiteral("例如 20000"));
    insurance_ = addLine(QStringLiteral("三险一金："), "taxInsurance", QStringLiteral("个人缴纳部分，没有填 0"));
    auto* heading = new QLabel(QStringLiteral("专项附加扣除（每月）："), this);
    heading->setStyleSheet(QStringLiteral("color: #1F5A4D; font-weight: bold;"));
    addRow(heading);
    // The order counts: calculate() takes entry 2 as mortgage interest and entry 3 as rent. The
    // edit pointers stay null until the loop below fills them.
    additional_ = {{"子女教育：", "taxChildren", nullptr},     {"继续教育：", "taxEducation", nullptr},
                   {"住房贷款利息：", "taxMortgage", nullptr}, {"住房租金：", "taxRent", nullptr},
                   {"赡养老人：", "taxElderly", nullptr},      {"婴幼儿照护：", "taxInfant", nullptr}};
    for (Field& f : additional_)
        f.edit = addLine(QString::fromUtf8(f.label), f.name, QStringLiteral("0"));
    other_ = addLine(QStringLiteral("其他扣除："), "taxOther", QStringLiteral("0"));

    auto* calc = addButton(QStringLiteral("计算"), "taxCalculate", true);
    setRule(QStringLiteral("按2019年起的累计预扣法：每月减除费用 5000 元，累计应纳税所得额套用年度七级税率表，"
                           "累计税额按分四舍五入，本月预扣 = 累计税额 − 此前已预扣。"));
    table_ = addTable("taxMonths", {QStringLiteral("月份"), QStringLiteral("累计应税所得"), QStringLiteral("税率"),
                                    QStringLiteral("速算扣除数"), QStringLiteral("累计税额"),
                                    QStringLiteral("本月预扣"), QStringLiteral("税后到手")});
    summary()->setText(QStringLiteral("填写每月税前工资和各项扣除后点击“计算”。"));
    connect(calc, &QPushButton::clicked, this, [this] { calculate(); });
    // Runs after the last addLine(), as a line added later would not react to Return.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::returnPressed, this, [this] { calculate(); });
}

// Returns true only once a new result is on display; on false, showError() has already emptied the
// old one.
bool TaxPage::calculate() {
    // an empty deduction is none; the salary must be given
    auto read = [this](QLineEdit* e, const QString& label, bool required) -> std::optional<Money> {
        // Blanks alone count as empty too. A blank salary goes on to checkAmount() instead.
        if (!required && e->text().trimmed().isEmpty())
            return Money();
        const auto c = checkAmount(e->text(), label, !required, 9);
        if (!c) {
            showError(c.error, e);
            return std::nullopt;
        }
        return c.value;
    };
    const auto salary = read(salary_, QStringLiteral("税前工资"), true);
    if (!salary)
        return false;
    const auto insurance = read(insurance_, QStringLiteral("三险一金"), false);
    // This tests whether the input was refused, not the amount: a zero is a value and passes.
    if (!insurance)
        return false;
    // Equal amounts pass; only a larger insurance is refused.
    if (*insurance > *salary) {
        showError(QStringLiteral("三险一金不能超过税前工资。"), insurance_);
        return false;
    }
    TaxInput in;
    in.salary = *salary;
    in.insurance = *insurance;
    QList<Money> parts;
    for (const Field& f : additional_) {
        // chopped(1) drops the full-width colon, so "子女教育：" is named "子女教育" in the error text.
        const auto v = read(f.edit, QString::fromUtf8(f.label).chopped(1), false);
        if (!v)
            return false;
        parts << *v;
        in.additional += *v;
    }
    // both cannot be claimed in the same year
    if (!parts.at(2).isZero() && !parts.at(3).isZero()) {
        showError(QStringLiteral("住房贷款利息和住房租金不能同时扣除，请只填其中一项。"), additional_.at(3).edit);
        return false;
    }
    const auto other = read(other_, QStringLiteral("其他扣除"), false);
    if (!other)
        return false;
    in.other = *other;

    const TaxYear y = withholdingYear(in);
    QList<QStringList> rows;
    // A month without taxable income shows a dash in place of a rate.
    for (const TaxMonth& m : y.months)
        rows << QStringList{QStringLiteral("%1月").arg(m.month),
                            yuan(m.taxable),
                            m.taxable.isZero() ? QStringLiteral("—") : QStringLiteral("%1%").arg(m.ratePercent),
                            yuan(m.quickDeduction),
                            yuan(m.tax),
                            yuan(m.withheld),
                            yuan(m.net)};
    // The empty cells keep the footer in step with the seven headings, so that the totals land
    // under the last two.
    fillTable(
        table_, rows,
        {QStringLiteral("全年"), QString(), QString(), QString(), QString(), yuan(y.totalWithheld), yuan(y.totalNet)});
    // The January and December figures are the first and last entries of y.months, which therefore
    // must not be empty and must be in calendar order.
    summary()->setText(
        QStringLiteral("全年预扣个税 <b style=\"color:#C8372D\">%1</b> 元　　全年税后到手 <b>%2</b> 元　　"
                       "1月预扣 %3 元，12月预扣 %4 元")
            .arg(yuan(y.totalWithheld), yuan(y.totalNet), yuan(y.months.first().withheld),
                 yuan(y.months.last().withheld)));
    // Hides the error line that an earlier refused attempt may have left.
    showNote(QString());
    return true;
}

} // namespace tools
