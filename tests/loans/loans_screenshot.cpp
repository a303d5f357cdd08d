// Renders the borrowed-money page with a few loans and the current loan's repayments into a PNG.
#include "testdb.h"

#include "loans/loandialog.h"
#include "loans/loanpage.h"
#include "loans/loanstore.h"
#include "loans/repaymentdialog.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/skin.h"

#include <QApplication>
#include <QTextStream>

// Returns 2 when no output path is given, 1 when a picture could not be saved and 0 otherwise. The
// second and third paths are optional, and each adds one dialog.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: loans-screenshot PAGE.png [LOANDIALOG.png [REPAYMENTDIALOG.png]]\n";
        return 2;
    }
    ui::applySkin(app);
    const QDate today(2024, 6, 15);
    // Fixed before the page is built, so its dates and the loans it lists do not depend on the day
    // of the run.
    store::Clock::setToday(today);

    TestDb t;
    const qint64 wang = t.addMember(QStringLiteral("王建国"));
    const qint64 li = t.addMember(QStringLiteral("李秀英"));
    const qint64 cash = t.addAccount(QStringLiteral("现金"));
    const qint64 bank = t.addAccount(QStringLiteral("工商银行卡"));
    const auto dir = loans::LoanDirection::Borrowed;
    auto loan = [&](int daysAgo, const char* amount, qint64 member, qint64 account, const char* from,
                    const char* note) {
        loans::LoanInput in;
        in.date = today.addDays(-daysAgo);
        in.accountId = account;
        in.amount = yuan(amount);
        // Expected back six months after the loan: the one made on 13 June 2024 is due on 13
        // December.
        in.expectedDate = in.date.addMonths(6);
        in.counterpart = QString::fromUtf8(from);
        in.memberId = member;
        in.note = QString::fromUtf8(note);
        return loans::insertLoan(t.db(), dir, in);
    };
    auto repay = [&](qint64 loanId, int daysAgo, const char* amount, qint64 account, const char* note) {
        loans::RepaymentInput in;
        in.loanId = loanId;
        in.date = today.addDays(-daysAgo);
        in.accountId = account;
        in.amount = yuan(amount);
        in.payer = QStringLiteral("王建国");
        in.note = QString::fromUtf8(note);
        loans::insertRepayment(t.db(), dir, in);
    };
    const qint64 car = loan(2, "20000", wang, bank, "表哥", "买车首付");
    loan(9, "3500", li, cash, "同事小周", "装修周转");
    loan(27, "800.5", wang, cash, "邻居", "");
    repay(car, 1, "5000", bank, "第一期");
    // Together with the 5000 above this leaves 20000 - 5000 - 2500.75 = 12499.25 on the car loan.
    repay(car, 0, "2500.75", cash, "第二期");

    ui::AppContext ctx{t.db(), t.settings()};
    auto* page = new loans::TF_jieru(ctx, nullptr);
    page->resize(1000, 560);
    page->show();
    // Lets pending layout and paint events run before the picture is taken.
    app.processEvents();
    bool ok = page->grab().save(QString::fromLocal8Bit(argv[1]));
    // optional: the loan dialog editing the first loan, and a new-repayment dialog
    if (argc > 2) {
        loans::Tf_jieru_dialog dialog(page, t.db(), QString::number(car));
        dialog.show();
        app.processEvents();
        // save() stands left of &&, so this picture is written even if an earlier one failed,
        // while ok still remembers that failure.
        ok = dialog.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    }
    if (argc > 3) {
        // The empty third argument means a new repayment, and the fourth names its loan. The loan
        // dialog above takes the loan to edit as its third.
        loans::Tf_jieru_h dialog(page, t.db(), QString(), QString::number(car));
        dialog.show();
        app.processEvents();
        ok = dialog.grab().save(QString::fromLocal8Bit(argv[3])) && ok;
    }
    return ok ? 0 : 1;
}
