/*
 * Turns a loan form into a repayment schedule, which can then be exported as CSV or offered to the
 * program as a monthly expense. calculate() checks the inputs, builds LoanTerms, gets the rows
 * from loanSchedule() and keeps both in terms_ and schedule_. recurringClicked() works from these
 * two and not from the fields, which may have been edited since; the export reads the filled
 * table. Both follow-up buttons are enabled once calculate() has succeeded.
 */
#include "loanpage.h"

#include "calc/amounts.h"
#include "calc/csv.h"
#include "calc/loan.h"
#include "toolsapi/toolsmodule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace tools {

// offers may be null. Then the recurring button is not created and recurring_ stays null, which is
// why calculate() tests it before use.
LoanPage::LoanPage(lili::IQueryHost2* offers, QWidget* parent)
    : ToolForm(QStringLiteral("贷款信息"), parent), offers_(offers) {
    setObjectName(QStringLiteral("loanPage"));
    amount_ = addLine(QStringLiteral("贷款金额（元）："), "loanAmount", QStringLiteral("例如 1000000"));
    rate_ = addLine(QStringLiteral("年利率（%）："), "loanRate", QStringLiteral("例如 4.9"));

    // The term shares its row with the unit box, so the field is built by hand here and gets its
    // object name, accessible name and placeholder one by one.
    auto* termRow = new QWidget(this);
    auto* termLayout = new QHBoxLayout(termRow);
    termLayout->setContentsMargins(0, 0, 0, 0);
    term_ = new QLineEdit(termRow);
    term_->setObjectName(QStringLiteral("loanTerm"));
    term_->setAccessibleName(QStringLiteral("贷款期限"));
    term_->setPlaceholderText(QStringLiteral("例如 30"));
    termUnit_ = new QComboBox(termRow);
    termUnit_->setObjectName(QStringLiteral("loanTermUnit"));
    termUnit_->setAccessibleName(QStringLiteral("期限单位"));
    // Index 0 must stay the year: calculate() treats it as years and the other entry as months.
    termUnit_->addItems({QStringLiteral("年"), QStringLiteral("个月")});
    termLayout->addWidget(term_, 1);
    termLayout->addWidget(termUnit_);
    addRow(QStringLiteral("贷款期限："), termRow);

    auto* methodRow = new QWidget(this);
    auto* methodLayout = new QHBoxLayout(methodRow);
    methodLayout->setContentsMargins(0, 0, 0, 0);
    installment_ = new QRadioButton(QStringLiteral("等额本息"), methodRow);
    installment_->setObjectName(QStringLiteral("loanEqualInstallment"));
    principal_ = new QRadioButton(QStringLiteral("等额本金"), methodRow);
    principal_->setObjectName(QStringLiteral("loanEqualPrincipal"));
    installment_->setChecked(true);
    // Keeps the two choices exclusive. calculate() asks installment_ alone and takes unchecked to
    // mean equal principal.
    auto* group = new QButtonGroup(methodRow);
    group->addButton(installment_);
    group->addButton(principal_);
    methodLayout->addWidget(installment_);
    methodLayout->addWidget(principal_);
    methodLayout->addStretch(1);
    addRow(QStringLiteral("还款方式："), methodRow);

    prepay_ = new QCheckBox(QStringLiteral("提前还款一次"), this);
    prepay_->setObjectName(QStringLiteral("loanPrepay"));
    prepay_->setAccessibleName(prepay_->text());
    addRow(prepay_);
    prepayMonth_ = addLine(QStringLiteral("在第几期后："), "loanPrepayMonth", QStringLiteral("例如 12"));
    prepayAmount_ = addLine(QStringLiteral("提前还款（元）："), "loanPrepayAmount", QStringLiteral("例如 100000"));
    prepayMode_ = new QComboBox(this);
    prepayMode_->setObjectName(QStringLiteral("loanPrepayMode"));
    // Index 0 is read as ShortenTerm, the other as LowerPayment, so the order matters.
    prepayMode_->addItems({QStringLiteral("月供不变，缩短期限"), QStringLiteral("期限不变，减少月供")});
    addRow(QStringLiteral("还款后："), prepayMode_);

    auto* calc = addButton(QStringLiteral("计算"), "loanCalculate", true);
    export_ = addButton(QStringLiteral("导出CSV"), "loanExport");
    needsResult(export_);
    if (offers_) {
        recurring_ = addButton(QStringLiteral("生成周期记账"), "loanRecurring");
        recurring_->setToolTip(QStringLiteral("把每月的还款记为周期记账的支出，按期提醒记账"));
        needsResult(recurring_);
        connect(recurring_, &QPushButton::clicked, this, &LoanPage::recurringClicked);
    }
    setRule(QStringLiteral("每期利息 = 剩余本金 × 年利率 ÷ 12，按分四舍五入；等额本息的月供按分四舍五入，"
                           "最后一期结清剩余本金，因此与其他各期可能相差几分钱。"));
    table_ = addTable("loanSchedule", {QStringLiteral("期数"), QStringLiteral("月供"), QStringLiteral("本金"),
                                       QStringLiteral("利息"), QStringLiteral("剩余本金")});
    summary()->setText(QStringLiteral("填写贷款金额、年利率和期限后点击“计算”。"));

    connect(calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(export_, &QPushButton::clicked, this, &LoanPage::exportClicked);
    connect(prepay_, &QCheckBox::toggled, this, &LoanPage::updatePrepayFields);
    for (QLineEdit* e : {amount_, rate_, term_, prepayMonth_, prepayAmount_})
        connect(e, &QLineEdit::returnPressed, this, [this] { calculate(); });
    // toggled comes only on a change, so the fields must be matched to the unchecked box once by
    // hand.
    updatePrepayFields();
}

// The list type is spelled out because the fields are of different classes, and a plain braced
// list could not settle on one pointer type.
void LoanPage::updatePrepayFields() {
    for (QWidget* w : std::initializer_list<QWidget*>{prepayMonth_, prepayAmount_, prepayMode_})
        w->setEnabled(prepay_->isChecked());
}

// Stops at the first unusable input and returns false. terms_ and schedule_ are assigned after the
// last check, so a failed attempt leaves the previous pair intact.
bool LoanPage::calculate() {
    const auto amount = checkAmount(amount_->text(), QStringLiteral("贷款金额"), false);
    if (!amount) {
        showError(amount.error, amount_);
        return false;
    }
    const auto rate = checkRate(rate_->text(), QStringLiteral("年利率"), MaxLoanRatePercent);
    if (!rate) {
        showError(rate.error, rate_);
        return false;
    }
    const bool years = termUnit_->currentIndex() == 0;
    // The limit is given in the chosen unit. Whole-number division rounds the years down, so years
    // × 12 cannot exceed MaxLoanMonths.
    const auto term =
        checkCount(term_->text(), QStringLiteral("贷款期限"), 1, years ? MaxLoanMonths / 12 : MaxLoanMonths);
    if (!term) {
        // The unit is appended because the same field accepts years or months, and a range without
        // it would be unclear.
        showError(term.error + (years ? QStringLiteral("（单位：年）") : QStringLiteral("（单位：月）")), term_);
        return false;
    }
    LoanTerms t;
    t.principal = *amount.value;
    t.rateMillionths = *rate.value;
    // From here on the term is in months: 30 years become 360.
    t.months = years ? *term.value * 12 : *term.value;
    t.method = installment_->isChecked() ? LoanMethod::EqualInstallment : LoanMethod::EqualPrincipal;
    if (prepay_->isChecked()) {
        // A prepayment must leave at least one instalment after it, so 360 months allow 1 to 359.
        // For a loan of one month the range would be 1 to 0, which no number meets, hence the
        // separate message.
        const auto month = checkCount(prepayMonth_->text(), QStringLiteral("提前还款的期数"), 1, t.months - 1);
        if (!month) {
            showError(t.months > 1 ? month.error : QStringLiteral("只有一期的贷款不能提前还款。"), prepayMonth_);
            return false;
        }
        const auto extra = checkAmount(prepayAmount_->text(), QStringLiteral("提前还款金额"), false);
        if (!extra) {
            showError(extra.error, prepayAmount_);
            return false;
        }
        // Set only when the box is ticked. Otherwise prepayment stays empty, and later code tests
        // for that.
        t.prepayment =
            Prepayment{*month.value, *extra.value,
                       prepayMode_->currentIndex() == 0 ? PrepayMode::ShortenTerm : PrepayMode::LowerPayment};
    }

    const LoanSchedule s = loanSchedule(t);
    // Terms and schedule are stored together, so recurringClicked() can judge the rows by the
    // terms that produced them.
    terms_ = t;
    schedule_ = s;
    QList<QStringList> rows;
    bool paidOff = false;
    // A prepayment is a row of its own, labelled with the month it follows. The row count can
    // therefore exceed the number of instalments, and the summary uses s.months instead.
    for (const LoanRow& r : s.rows) {
        rows << QStringList{r.prepayment ? QStringLiteral("第%1期后 提前还款").arg(r.month) : QString::number(r.month),
                            yuan(r.payment), yuan(r.principal), yuan(r.interest), yuan(r.remaining)};
        paidOff = paidOff || (r.prepayment && r.remaining.isZero());
    }
    fillTable(table_, rows,
              {QStringLiteral("合计"), yuan(s.totalPayment), yuan(s.totalPrincipal), yuan(s.totalInterest), QString()});
    // Falls back to zero when there are no rows, since first() needs a list that is not empty.
    const store::Money first = s.rows.isEmpty() ? store::Money() : s.rows.first().payment;
    const QString firstText =
        t.method == LoanMethod::EqualInstallment ? QStringLiteral("每月月供") : QStringLiteral("首月月供");
    // The first arg() fills %1 to %4 in one pass and the second fills %5. For equal principal the
    // monthly drop is the difference of the first two rows: 120000 over 12 months at 12% pays
    // 10000 + 1200, then 10000 + 1100, a step of 100. It is left out when the second row is a
    // prepayment, as that is no monthly payment.
    QString text =
        QStringLiteral(
            "%1 <b style=\"color:#C8372D\">%2</b> 元　　总利息 <b>%3</b> 元　　还款总额 <b>%4</b> 元　　共 %5 期")
            .arg(firstText, yuan(first), yuan(s.totalInterest), yuan(s.totalPayment))
            .arg(s.months);
    // the monthly step before any prepayment changes it
    if (t.method == LoanMethod::EqualPrincipal && s.rows.size() > 1 && !s.rows.at(1).prepayment)
        text += QStringLiteral("<br>之后每月递减约 %1 元").arg(yuan(s.rows.at(0).payment - s.rows.at(1).payment));
    summary()->setText(text);
    // paidOff is set only by a prepayment row, so t.prepayment has a value whenever it is read
    // here.
    showNote(paidOff ? QStringLiteral("提前还款金额不少于当时的剩余本金，贷款在第 %1 期后一次还清。")
                           .arg(t.prepayment->afterMonth)
                     : QString());
    export_->setEnabled(true);
    if (recurring_)
        recurring_->setEnabled(true);
    return true;
}

// Takes the cells from the table and not from schedule_, so the file carries the amounts as they
// are displayed.
QString LoanPage::exportCsv(const QString& path) const {
    return writeCsv(path, tableRecords(table_));
}

// Offers the last calculated schedule to the program as one fixed monthly amount. Edits made in
// the form since then have no effect until calculate() runs again.
void LoanPage::recurringClicked() {
    // a recurring entry has one amount: only a schedule whose payments stay the same fits it
    const bool lowered = terms_.prepayment && terms_.prepayment->mode == PrepayMode::LowerPayment;
    if (!offers_ || schedule_.rows.isEmpty())
        return;
    // Equal principal changes the payment every month, and a LowerPayment prepayment changes it
    // midway. A prepayment that shortens the term keeps the amount and passes.
    if (terms_.method == LoanMethod::EqualPrincipal || lowered) {
        showNote(QStringLiteral("%1每月还款额不同，不能生成固定金额的周期账目。请改用等额本息，"
                                "或在“周期记账”中按每期金额分别添加。")
                     .arg(lowered ? QStringLiteral("提前还款并减少月供后，") : QStringLiteral("等额本金")));
        return;
    }
    // A prepayment comes after month 1 at the earliest, so the first row is an ordinary instalment
    // and gives the regular amount.
    const store::Money payment = schedule_.rows.first().payment;
    QString note = QStringLiteral("贷款月供，共 %1 期").arg(schedule_.months);
    // the last payment settles the rounding and may differ by a few cents
    const auto last = std::find_if(schedule_.rows.rbegin(), schedule_.rows.rend(),
                                   [](const LoanRow& r) { return !r.prepayment; });
    // The search ran from the end and skipped prepayment rows, since a loan paid off early can end
    // with one. With a single instalment the first and last are the same row and nothing is added.
    if (last != schedule_.rows.rend() && last->payment != payment)
        note += QStringLiteral("，最后一期 %1 元").arg(yuan(last->payment));
    // The prepayment is not part of the monthly amount, so the note is where the user finds it.
    if (terms_.prepayment)
        note += QStringLiteral("，第 %1 期后提前还款 %2 元")
                    .arg(terms_.prepayment->afterMonth)
                    .arg(yuan(terms_.prepayment->amount));
    // units() passes the exact whole-number amount, not the rounded text shown on the page.
    const lili::MonthlyExpenseOffer offer{payment.units(), schedule_.months, note};
    // Success is reported only when the program returns true; otherwise the page shows no new
    // note.
    if (offers_->OfferMonthlyExpense(offer, window()))
        showNote(QStringLiteral("已生成周期记账：每月 %1 元，共 %2 期。到期时会提醒记账，可在“我要记账 → 周期记账”中查看和修改。")
                     .arg(yuan(payment))
                     .arg(schedule_.months));
}

void LoanPage::exportClicked() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("导出还款计划"), QStringLiteral("还款计划.csv"), QStringLiteral("CSV 文件 (*.csv)"));
    // An empty path means the dialog was cancelled, which is not an error.
    if (path.isEmpty())
        return;
    const QString error = exportCsv(path);
    if (error.isEmpty())
        showNote(QStringLiteral("还款计划已导出到 %1").arg(path));
    else
        showError(error);
}

} // namespace tools
