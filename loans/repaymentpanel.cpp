/*
 * Shows one loan's repayments and lets the user add, change or delete them. The page passes its
 * current loan to setCurrentLoan, which lists that loan's repayments. After a dialog closes or a
 * row is deleted, the panel does not reload itself but emits repaymentsChanged with the loan's id,
 * leaving it to the receiver to recompute and list again. Two loan ids are kept: currentLoan_
 * decides whether adding is possible, shownLoan_ what the grid lists.
 */
#include "repaymentpanel.h"
#include "loanstore.h"
#include "repaymentdialog.h"

#include "ui/datagrid.h"
#include "ui/guard.h"
#include "ui/listkeys.h"
#include "ui/messages.h"
#include "ui/toolbar.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace loans {

RepaymentPanel::RepaymentPanel(QWidget* parent, store::Database& db, LoanDirection direction)
    : QFrame(parent), db_(db), direction_(direction) {
    setObjectName(QStringLiteral("sPanel1"));
    auto* title = new ui::Toolbar(this, QStringLiteral("Panel15"));
    auto* caption = new QLabel(QStringLiteral("还款明细"), title);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    title->addWidget(caption);
    title->addStretch();
    QPushButton* addButton = title->addButton(QStringLiteral("增加"), QStringLiteral("sSpeedButton1"));
    QPushButton* editButton = title->addButton(QStringLiteral("修改"), QStringLiteral("sSpeedButton3"));
    QPushButton* deleteButton = title->addButton(QStringLiteral("删除"), QStringLiteral("sSpeedButton7"));
    title->setFixedHeight(34);
    // named apart from the loans' own buttons
    addButton->setAccessibleName(QStringLiteral("增加还款"));
    editButton->setAccessibleName(QStringLiteral("修改还款"));
    deleteButton->setAccessibleName(QStringLiteral("删除还款"));

    grid_ = new ui::DataGrid(this, QStringLiteral("DBGridEh2"));
    grid_->view()->setAccessibleName(QStringLiteral("还款明细"));
    // The keys must match column names selected by listRepayments. h_jid is not shown, but edit
    // and remove read it from the model.
    grid_->setColumns({
        {QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::RowNumber, 40},
        {QStringLiteral("h_date"), QStringLiteral("日期"), ui::ColumnKind::Day, 80},
        {QStringLiteral("z_name"), QStringLiteral("账户名称"), ui::ColumnKind::Text, 90},
        {QStringLiteral("h_jine"), QStringLiteral("金额"), ui::ColumnKind::Money, 80},
        {QStringLiteral("h_name"), QStringLiteral("还款人"), ui::ColumnKind::Text, 80},
        {QStringLiteral("h_other"), QStringLiteral("备注"), ui::ColumnKind::Text, 200},
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(grid_, 1);

    connect(addButton, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { add(); }); });
    connect(editButton, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { edit(); }); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { ui::guard(this, [&] { remove(); }); });
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this] { ui::guard(this, [&] { edit(); }); });
    // inside the loan page, whose Ctrl+N and F5 are the loan list's
    ui::bindListKeys(nullptr, grid_, {addButton, editButton, deleteButton});
}

void RepaymentPanel::setCurrentLoan(std::optional<qint64> loanId) {
    currentLoan_ = loanId;
    if (!loanId)
        return; // the rows shown stay
    // shownLoan_ is set here only and never emptied. If loan 5 was current and the list then
    // becomes empty, currentLoan_ is none while shownLoan_ is still 5.
    shownLoan_ = loanId;
    reload();
}

void RepaymentPanel::reload() {
    // The grid is cleared only as long as no loan has ever been current.
    if (shownLoan_)
        grid_->setQuery(listRepayments(db_, direction_, *shownLoan_));
    else
        grid_->clear();
}

void RepaymentPanel::add() {
    if (!currentLoan_)
        return;
    // The empty id makes the dialog insert a new repayment.
    openDialog(QString(), *currentLoan_);
}

void RepaymentPanel::edit() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const auto* m = grid_->model();
    // The loan comes from the row and not from currentLoan_, which may be none while rows are
    // still shown.
    openDialog(m->text(row, QStringLiteral("id")), m->integer(row, QStringLiteral("h_jid")));
}

void RepaymentPanel::remove() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    if (!ui::msg::confirmDelete(this))
        return;
    // Both ids are copied before the delete and the signal, as a receiver may reload the grid and
    // change what this row number means.
    const qint64 id = grid_->model()->integer(row, QStringLiteral("id"));
    const qint64 loanId = grid_->model()->integer(row, QStringLiteral("h_jid"));
    deleteRepayment(db_, direction_, id);
    // Sent even if the repayment was already gone, so that the outdated row can be listed away.
    emit repaymentsChanged(loanId);
}

void RepaymentPanel::openDialog(const QString& editingRepaymentId, qint64 loanId) {
    // The unique_ptr destroys the dialog at the end of this call; with the parent as sole owner it
    // would live as long as the panel.
    std::unique_ptr<RepaymentDialog> dialog(
        createRepaymentDialog(direction_, this, db_, editingRepaymentId, QString::number(loanId)));
    dialog->exec();
    // The dialog is destroyed before the signal, so receivers run without it. Several saves in one
    // dialog lead to a single signal.
    dialog.reset();
    // Closed, saved or not: the loan's amounts are brought up to date.
    emit repaymentsChanged(loanId);
}

} // namespace loans
