/*
 * Shows a yearly or monthly report of the book in tabs of tables and charts, and prints it or
 * saves it as PDF. run() reads the selectors, has buildReport() read the book through host_, keeps
 * the result in report_ and calls fillTables(). Printing and saving use report_, and call run()
 * first if there is none. They therefore output the report last built, even if the selectors have
 * been changed since.
 */
#include "reportpage.h"

#include "calc/amounts.h"
#include "calc/reporthtml.h"
#include "reportcharts.h"
#include "reportprint.h"
#include "toolform.h"

#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace tools {

namespace {

// A tab with a table and, beside or under it, the place for a chart that each run replaces.
QWidget* tabWith(QTableWidget* table, Qt::Orientation o, QWidget* parent) {
    // The table goes in first and takes position 0, which replaceChart() relies on.
    auto* tab = new QWidget(parent);
    // The two layouts are different classes, so one side is cast to their common base for the
    // conditional to have a type.
    QBoxLayout* l = o == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(tab)) : new QVBoxLayout(tab);
    l->setContentsMargins(4, 4, 4, 4);
    table->setParent(tab);
    l->addWidget(table, 3);
    return tab;
}

// Finds the old chart by position: the table is at 0, so anything at 1 is the chart of the
// previous run. The cast holds because tabWith() gives each tab a box layout.
void replaceChart(QWidget* tab, QChartView* chart) {
    auto* l = static_cast<QBoxLayout*>(tab->layout());
    if (l->count() > 1)
        delete l->takeAt(1)->widget();
    // Stretch 2 against the table's 3 gives the chart about two fifths of the tab, unless a size
    // limit says otherwise.
    l->addWidget(chart, 2);
}

// Suggests the report's title as the file name and returns an empty string when the user cancels.
QString selectedPath(QWidget* parent, const QString& title) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF"), title + QStringLiteral(".pdf"),
                                        QStringLiteral("PDF 文件 (*.pdf)"));
}

} // namespace

// The page keeps host without owning it, and run() dereferences it, so it must not be null and
// must outlive the page's use.
ReportPage::ReportPage(lili::IQueryHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("reportPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("toolbar"));
    bar->setFixedHeight(40);
    auto* b = new QHBoxLayout(bar);
    b->setContentsMargins(8, 4, 8, 4);
    kind_ = new QComboBox(bar);
    kind_->setObjectName(QStringLiteral("reportKind"));
    kind_->setAccessibleName(QStringLiteral("报表类型"));
    // Index 1 is the monthly report; kindChanged() and run() both test for it.
    kind_->addItems({QStringLiteral("年度报表"), QStringLiteral("月度报表")});
    const QDate today = QDate::currentDate();
    year_ = new QSpinBox(bar);
    year_->setObjectName(QStringLiteral("reportYear"));
    year_->setAccessibleName(QStringLiteral("年份"));
    year_->setRange(1901, 9998);
    year_->setValue(today.year());
    year_->setSuffix(QStringLiteral(" 年"));
    month_ = new QSpinBox(bar);
    month_->setObjectName(QStringLiteral("reportMonth"));
    month_->setAccessibleName(QStringLiteral("月份"));
    month_->setRange(1, 12);
    month_->setValue(today.month());
    month_->setSuffix(QStringLiteral(" 月"));
    auto* runButton = new QPushButton(QStringLiteral("生成报表"), bar);
    runButton->setObjectName(QStringLiteral("reportRun"));
    runButton->setProperty("primary", true);
    print_ = new QPushButton(QStringLiteral("打印"), bar);
    print_->setObjectName(QStringLiteral("reportPrint"));
    pdf_ = new QPushButton(QStringLiteral("保存为PDF"), bar);
    pdf_->setObjectName(QStringLiteral("reportPdf"));
    for (QPushButton* button : {runButton, print_, pdf_})
        button->setAccessibleName(button->text());
    b->addWidget(new QLabel(QStringLiteral("报表："), bar));
    b->addWidget(kind_);
    b->addWidget(year_);
    b->addWidget(month_);
    b->addWidget(runButton);
    b->addStretch(1);
    b->addWidget(print_);
    b->addWidget(pdf_);
    layout->addWidget(bar);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("reportMessage"));
    message_->setWordWrap(true);
    message_->hide();
    layout->addWidget(message_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("reportTabs"));
    // These headings only set up the columns. fillTables() overwrites them with ones that fit the
    // report's period.
    const QStringList comparison{QStringLiteral("本期"), QStringLiteral("去年同期"), QStringLiteral("增减额"),
                                 QStringLiteral("增减率")};
    overview_ = ToolForm::newTable("reportOverview", QStringList{QStringLiteral("项目")} + comparison, this);
    // The table holds three rows, income, expense and balance, so its height is capped and the
    // rest of the tab goes to the trend chart.
    overview_->setMaximumHeight(3 * 22 + 30);
    incomeTable_ = ToolForm::newTable("reportIncome", QStringList{QStringLiteral("收入分类")} + comparison, this);
    expenseTable_ = ToolForm::newTable("reportExpense", QStringList{QStringLiteral("支出分类")} + comparison, this);
    members_ = ToolForm::newTable("reportMembers", splitHeadings(QStringLiteral("成员")), this);
    accounts_ = ToolForm::newTable("reportAccounts", splitHeadings(QStringLiteral("账户")), this);
    // These three tabs are kept as members because each run puts a new chart into them. The member
    // and account tabs hold a table only.
    overviewTab_ = tabWith(overview_, Qt::Vertical, tabs_);
    incomeTab_ = tabWith(incomeTable_, Qt::Horizontal, tabs_);
    expenseTab_ = tabWith(expenseTable_, Qt::Horizontal, tabs_);
    tabs_->addTab(overviewTab_, QStringLiteral("收支总览"));
    tabs_->addTab(incomeTab_, QStringLiteral("收入分类"));
    tabs_->addTab(expenseTab_, QStringLiteral("支出分类"));
    tabs_->addTab(tabWith(members_, Qt::Vertical, tabs_), QStringLiteral("按成员"));
    tabs_->addTab(tabWith(accounts_, Qt::Vertical, tabs_), QStringLiteral("按账户"));
    layout->addWidget(tabs_, 1);

    connect(kind_, &QComboBox::currentIndexChanged, this, &ReportPage::kindChanged);
    connect(runButton, &QPushButton::clicked, this, [this] { run(); });
    connect(pdf_, &QPushButton::clicked, this, &ReportPage::pdfClicked);
    connect(print_, &QPushButton::clicked, this, &ReportPage::printClicked);
    // Sets the month box to match the initial kind, as no signal has come yet.
    kindChanged();
}

void ReportPage::kindChanged() {
    month_->setEnabled(kind_->currentIndex() == 1);
}

QString ReportPage::message() const {
    return message_->text();
}

// Also clears the message: an empty text hides the label. The colour is set each time because
// savePdf() turns the same label green.
void ReportPage::showError(const QString& text) {
    message_->setStyleSheet(QStringLiteral("color: #C8372D;"));
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
}

bool ReportPage::run() {
    // Month 0 asks for the whole year, so the number still visible in the disabled month box is
    // ignored.
    const int month = kind_->currentIndex() == 1 ? month_->value() : 0;
    try {
        report_ = buildReport(*host_, year_->value(), month);
    } catch (const std::exception& e) {
        // Drops the earlier report, so that printing or saving after a failure tries run() again
        // and does not output old figures.
        report_.reset();
        showError(QStringLiteral("无法读取账本：%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    showError(QString());
    // Must follow the assignment of report_, which fillTables() dereferences without a test.
    fillTables();
    return true;
}

void ReportPage::fillTables() {
    const Report& r = *report_;
    const QStringList heads = comparisonHeadings(r.period);
    // Column 0 holds the name, so heading c belongs to column c + 1.
    for (QTableWidget* t : {overview_, incomeTable_, expenseTable_})
        for (int c = 0; c < heads.size(); ++c)
            t->horizontalHeaderItem(c + 1)->setText(heads[c]);
    // The balance takes the place of the total row under income and expense.
    ToolForm::fillTable(overview_,
                        {QStringList{QStringLiteral("收入合计")} + comparisonCells(r.income),
                         QStringList{QStringLiteral("支出合计")} + comparisonCells(r.expense)},
                        QStringList{QStringLiteral("结余")} + comparisonCells(r.balance()));
    auto categories = [](const QList<CategoryLine>& lines) {
        QList<QStringList> rows;
        for (const CategoryLine& l : lines)
            rows << categoryCells(l);
        return rows;
    };
    ToolForm::fillTable(incomeTable_, categories(r.incomeCategories),
                        QStringList{QStringLiteral("合计")} + comparisonCells(r.income));
    ToolForm::fillTable(expenseTable_, categories(r.expenseCategories),
                        QStringList{QStringLiteral("合计")} + comparisonCells(r.expense));
    // Runs after the tables are filled, since it changes their items. The last row is the total
    // and is left out; a name that starts with a full-width space counts as a subcategory and
    // keeps the normal font.
    for (QTableWidget* t : {incomeTable_, expenseTable_})
        for (int row = 0; row < t->rowCount() - 1; ++row)
            if (!t->item(row, 0)->text().startsWith(QStringLiteral("　"))) {
                QFont f = t->item(row, 0)->font();
                f.setBold(true);
                for (int c = 0; c < t->columnCount(); ++c)
                    t->item(row, c)->setFont(f);
            }
    // One pass fills the member table, the other the account table. Both end with the report's own
    // income and expense as the total.
    for (const bool members : {true, false}) {
        QList<QStringList> rows;
        for (const MemberLine& l : members ? r.members : r.accounts)
            rows << splitCells(l.name, l.income, l.expense);
        ToolForm::fillTable(members ? members_ : accounts_, rows,
                            splitCells(QStringLiteral("合计"), r.income, r.expense));
    }
    // The charts are built anew from the same report as the tables, so the two cannot show
    // different periods.
    replaceChart(overviewTab_, trendChart(r, overviewTab_));
    replaceChart(incomeTab_, shareChart(r, true, incomeTab_));
    replaceChart(expenseTab_, shareChart(r, false, expenseTab_));
}

// Builds a report first if there is none. If that fails, run() has already put the reason in the
// label, and message() returns it as the error.
QString ReportPage::savePdf(const QString& path) {
    if (!report_ && !run())
        return message();
    const QString error = writeReportPdf(*report_, path);
    if (error.isEmpty()) {
        // Set directly and not through showError(), which would colour the success message red.
        message_->setStyleSheet(QStringLiteral("color: #1F5A4D;"));
        message_->setText(QStringLiteral("报表已保存到 %1").arg(path));
        message_->show();
    } else {
        showError(error);
    }
    return error;
}

void ReportPage::pdfClicked() {
    // The report must exist before the dialog opens, because its title supplies the suggested file
    // name.
    if (!report_ && !run())
        return;
    const QString path = selectedPath(this, report_->period.title());
    // The returned error can be ignored here, as savePdf() shows the outcome on the page itself.
    if (!path.isEmpty())
        savePdf(path);
}

void ReportPage::printClicked() {
    if (!report_ && !run())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_->period.title());
    // The dialog writes the user's choices into printer, so the same object must go on to
    // printReport().
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印%1").arg(report_->period.title()));
    if (dialog.exec() == QDialog::Accepted)
        printReport(*report_, &printer);
}

} // namespace tools
