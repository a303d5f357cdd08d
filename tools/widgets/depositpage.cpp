/*
 * Works out the interest on a bank deposit from a form and lists it period by period in a table.
 * The position chosen in the term box doubles as an index into depositTerms(), and termChanged()
 * uses it to preset the rate and decide which fields apply. calculate() then checks the inputs
 * from top to bottom, stops at the first bad one, and passes a DepositInput to depositInterest().
 * It reads the days or the rollover fields by the same rule that enables them.
 */
#include "depositpage.h"

#include "calc/amounts.h"
#include "calc/deposit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tools {

namespace {
// The same pattern as start_ displays, so dates in the table and in the input read alike.
QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

DepositPage::DepositPage(QWidget* parent) : ToolForm(QStringLiteral("存款信息"), parent) {
    setObjectName(QStringLiteral("depositPage"));
    amount_ = addLine(QStringLiteral("存款金额（元）："), "depositAmount", QStringLiteral("例如 50000"));
    term_ = new QComboBox(this);
    term_->setObjectName(QStringLiteral("depositTerm"));
    // Items go in the order of depositTerms(), because termChanged() and calculate() use the box's
    // index to look the term up again. Months of 0 mark the current account.
    for (const DepositTerm& t : depositTerms())
        term_->addItem(t.months == 0 ? QStringLiteral("活期")
                                     : QStringLiteral("定期 %1").arg(QString::fromUtf8(t.name)));
    addRow(QStringLiteral("存款方式："), term_);
    rate_ = addLine(QStringLiteral("年利率（%）："), "depositRate");
    start_ = new QDateEdit(QDate::currentDate(), this);
    start_->setObjectName(QStringLiteral("depositStart"));
    start_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    start_->setCalendarPopup(true);
    addRow(QStringLiteral("存入日期："), start_);
    days_ = addLine(QStringLiteral("存放天数："), "depositDays", QStringLiteral("活期用，例如 90"));
    rollover_ = new QComboBox(this);
    rollover_->setObjectName(QStringLiteral("depositRollover"));
    // The order must match the values of Rollover: calculate() casts the index straight to that
    // type, and index 0 means no rollover.
    rollover_->addItems(
        {QStringLiteral("到期支取"), QStringLiteral("本金转存（单利）"), QStringLiteral("本息转存（复利）")});
    addRow(QStringLiteral("到期后："), rollover_);
    rollovers_ = addLine(QStringLiteral("转存次数："), "depositRollovers", QStringLiteral("例如 2"));

    auto* calc = addButton(QStringLiteral("计算"), "depositCalculate", true);
    setRule(QStringLiteral("定期利息 = 本金 × 年利率 × 月数 ÷ 12，活期利息 = 本金 × 年利率 × 天数 ÷ 360，"
                           "每期利息按分四舍五入。预填的是央行基准利率，请按银行的挂牌利率修改。"));
    table_ = addTable("depositPeriods", {QStringLiteral("期"), QStringLiteral("起息日"), QStringLiteral("到期日"),
                                         QStringLiteral("本金"), QStringLiteral("利息"), QStringLiteral("本息合计")});
    summary()->setText(QStringLiteral("填写存款金额、选择存款方式后点击“计算”。"));

    connect(calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(term_, &QComboBox::currentIndexChanged, this, &DepositPage::termChanged);
    connect(rollover_, &QComboBox::currentIndexChanged, this, &DepositPage::termChanged);
    for (QLineEdit* e : {amount_, rate_, days_, rollovers_})
        connect(e, &QLineEdit::returnPressed, this, [this] { calculate(); });
    term_->setCurrentIndex(3); // one year, the most common
    // The signal comes only when the index changes, so this call makes sure the rate and the
    // enabled fields fit the selection from the start.
    termChanged();
}

// A current account needs days and no rollover. A fixed term is the reverse, and its rollover
// count is open only when the box is not at index 0.
void DepositPage::termChanged() {
    const DepositTerm& t = depositTerms().at(term_->currentIndex());
    rate_->setText(ratePercent(t.usualRate));
    const bool current = t.months == 0;
    days_->setEnabled(current);
    rollover_->setEnabled(!current);
    rollovers_->setEnabled(!current && rollover_->currentIndex() != 0);
}

// Returns false at the first input that fails, with the message tied to that field. The table and
// summary are filled only after every check has passed.
bool DepositPage::calculate() {
    const auto amount = checkAmount(amount_->text(), QStringLiteral("存款金额"), false);
    if (!amount) {
        showError(amount.error, amount_);
        return false;
    }
    const auto rate = checkRate(rate_->text(), QStringLiteral("年利率"), 20);
    if (!rate) {
        showError(rate.error, rate_);
        return false;
    }
    DepositInput in;
    in.principal = *amount.value;
    in.rateMillionths = *rate.value;
    in.termIndex = term_->currentIndex();
    in.start = start_->date();
    const bool current = depositTerms().at(in.termIndex).months == 0;
    if (current) {
        // Checked for current accounts only, so text left in the disabled days field cannot block
        // a fixed term.
        const auto days = checkCount(days_->text(), QStringLiteral("存放天数"), 1, MaxCurrentDays);
        if (!days) {
            showError(days.error, days_);
            return false;
        }
        in.currentDays = *days.value;
    } else {
        in.rollover = static_cast<Rollover>(rollover_->currentIndex());
        // Paying out at maturity needs no count, so whatever stands in the disabled field is not
        // read.
        if (in.rollover != Rollover::None) {
            const auto n = checkCount(rollovers_->text(), QStringLiteral("转存次数"), 1, MaxRollovers);
            if (!n) {
                showError(n.error, rollovers_);
                return false;
            }
            in.rollovers = *n.value;
        }
    }
    const DepositResult r = depositInterest(in);
    QList<QStringList> rows;
    for (const DepositPeriod& p : r.periods)
        rows << QStringList{QString::number(p.index), dayText(p.from),  dayText(p.to),
                            yuan(p.principal),        yuan(p.interest), yuan(p.total)};
    // The total row sums interest alone. The principal column repeats the same money: 10000 rolled
    // over twice appears in three rows, and adding them would show 30000.
    fillTable(table_, rows,
              {QStringLiteral("合计"), QString(), QString(), QString(), yuan(r.totalInterest), QString()});
    summary()->setText(QStringLiteral("到期日 <b>%1</b>　　利息合计 <b style=\"color:#C8372D\">%2</b> 元　　"
                                      "到期本息共 <b>%3</b> 元")
                           .arg(dayText(r.endDate), yuan(r.totalInterest), yuan(r.finalAmount)));
    // The other cases pass an empty text, so the note of an earlier run does not stay beside a
    // result it does not fit.
    showNote(in.rollover == Rollover::PrincipalOnly ? QStringLiteral("本金转存时每期利息到期即支取，已计入本息合计。")
                                                    : QString());
    return true;
}

} // namespace tools
