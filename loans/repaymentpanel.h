#pragma once

#include "loandirection.h"

#include <QFrame>
#include <optional>

class QPushButton;

namespace store {
class Database;
}
namespace ui {
class DataGrid;
}

namespace loans {

// The lower panel of a loan page, "还款明细": the repayments of the page's current loan, with
// "增加", "修改" and "删除". It keeps showing the last loan's repayments when the loan list becomes
// empty; "修改" and "删除" still act on them then, "增加" does not.
class RepaymentPanel : public QFrame {
    Q_OBJECT
public:
    RepaymentPanel(QWidget* parent, store::Database& db, LoanDirection direction);

    ui::DataGrid* grid() const { return grid_; }

    // The loan list's current loan, none when the list is empty. A loan reloads the repayments.
    void setCurrentLoan(std::optional<qint64> loanId);
    // Lists the repayments of the loan shown last again.
    void reload();
    std::optional<qint64> shownLoan() const { return shownLoan_; }

signals:
    // The repayments of this loan were changed (or their dialog was closed).
    void repaymentsChanged(qint64 loanId);

private:
    void add();
    void edit();
    void remove();
    void openDialog(const QString& editingRepaymentId, qint64 loanId);

    store::Database& db_;
    LoanDirection direction_;
    ui::DataGrid* grid_;
    std::optional<qint64> currentLoan_;
    std::optional<qint64> shownLoan_;
};

} // namespace loans
