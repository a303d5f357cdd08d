#include "duecheck.h"
#include "homepage.h"

#include "accounts/transferstore.h"
#include "bookkeeping/entrystore.h"
#include "planning/budgetstore.h"
#include "planning/planstore.h"
#include "recurring/duewindow.h"
#include "loans/loanstore.h"
#include "store/appsettings.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"

#include <QTimer>

namespace shell {

using recurring::Reminder;
using store::Money;

void writeOccurrence(store::Database& db, const recurring::Occurrence& o) {
    const recurring::Fields& f = o.fields;
    if (f.kind == recurring::Kind::Transfer) {
        accounts::insertTransfer(db, {f.accountId, f.toAccountId, f.amount, o.day, f.note});
        return;
    }
    bookkeeping::insertEntry(db, f.kind == recurring::Kind::Income ? store::EntryKind::Income : store::EntryKind::Expense,
                             {f.categoryId, f.amount, f.memberId, f.note, f.accountId, o.day});
}

namespace {
QString dueWords(qint64 daysLeft) {
    if (daysLeft < 0)
        return QStringLiteral("已逾期 %1 天").arg(-daysLeft);
    if (daysLeft == 0)
        return QStringLiteral("今天到期");
    return QStringLiteral("%1 天后到期").arg(daysLeft);
}

void loanReminders(store::Database& db, const QDate& today, int days, QList<Reminder>& out) {
    for (const auto dir : {loans::LoanDirection::Lent, loans::LoanDirection::Borrowed}) {
        const bool lent = dir == loans::LoanDirection::Lent;
        auto s = loans::loansDueBy(db, dir, today.addDays(days));
        while (s.next()) {
            const Money owed = s.money("owed");
            const QDate due = s.day("j_shoudate");
            if (!due.isValid())
                continue;
            const QString who = s.text("j_jiege");
            const QString what = lent ? QStringLiteral("%1 应还 %2").arg(who, owed.toGrid())
                                      : QStringLiteral("应还给 %1 %2").arg(who, owed.toGrid());
            out.append({QStringLiteral("loan:%1:%2").arg(lent ? QLatin1Char('c') : QLatin1Char('r')).arg(s.integer("id")),
                        QStringLiteral("%1|%2").arg(owed.units()).arg(store::dayText(due)),
                        QStringLiteral("%1，%2").arg(what, dueWords(today.daysTo(due)))});
        }
    }
}

void budgetReminders(store::Database& db, const QDate& today, QList<Reminder>& out) {
    auto s = planning::budgetList(db, today.year(), today.month());
    const QString month = today.toString(QStringLiteral("yyyy-MM"));
    while (s.next()) {
        const Money budget = s.money("y_money"), spent = s.money("xxmoney");
        if (budget <= Money())
            continue;
        // 80 % is reached when spent × 5 ≥ budget × 4, that is spent ≥ budget − ⌊budget / 5⌋
        const bool over = spent > budget;
        const bool near = !over && spent.units() >= budget.units() - budget.units() / 5;
        if (!over && !near)
            continue;
        const QString name = s.text("dlname");
        const QString text = over ? QStringLiteral("本月「%1」已超支 %2（预算 %3）")
                                        .arg(name, (spent - budget).toGrid(), budget.toGrid())
                                  : QStringLiteral("本月「%1」已用预算的 %2%（%3 / %4）")
                                        .arg(name)
                                        .arg(spent.units() * 100 / budget.units())
                                        .arg(spent.toGrid(), budget.toGrid());
        out.append({QStringLiteral("budget:%1:%2").arg(s.integer("xid")).arg(month),
                    over ? QStringLiteral("100") : QStringLiteral("80"), text});
    }
}

void planReminders(store::Database& db, const QDate& today, int days, QList<Reminder>& out) {
    for (const auto kind : store::entryKinds) {
        // only the plans about to end: their periods' entries are all that is read
        auto s = planning::plansEndingBetween(db, kind, today, today.addDays(days));
        while (s.next()) {
            const QDate end = s.day("j_edate");
            const Money short_ = s.money("x_yujine");
            if (!end.isValid() || end < today || end > today.addDays(days) || short_ <= Money())
                continue;
            const qint64 left = today.daysTo(end);
            out.append({QStringLiteral("plan:%1:%2").arg(int(kind)).arg(s.integer("id")),
                        QStringLiteral("%1|%2").arg(short_.units()).arg(store::dayText(end)),
                        QStringLiteral("%1「%2」还差 %3，%4").arg(QString::fromUtf8(ui::textOf(kind).plansCaption),
                                                           s.text("j_name"), short_.toGrid(),
                                                           left ? QStringLiteral("%1 天后结束").arg(left)
                                                                : QStringLiteral("今天结束"))});
        }
    }
}
} // namespace

QList<Reminder> currentReminders(store::Database& db, const QDate& today, int days) {
    QList<Reminder> all;
    loanReminders(db, today, days, all);
    budgetReminders(db, today, all);
    planReminders(db, today, days, all);
    return recurring::notDismissed(db, all);
}

DueCheck::DueCheck(ui::AppContext& ctx, QWidget* window)
    : QObject(window), ctx_(ctx), parent_(window), dayTimer_(new QTimer(this)) {
    dayTimer_->setInterval(60 * 1000);
    connect(dayTimer_, &QTimer::timeout, this, [this] { checkDayChanged(); });
}

void DueCheck::afterLogin(TF_zhuye* home) {
    dayTimer_->start();
    if (home) {
        // after the figures are on screen, never before
        connect(home, &TF_zhuye::filled, this, [this] { QTimer::singleShot(0, this, [this] { run(); }); },
                Qt::SingleShotConnection);
        return;
    }
    QTimer::singleShot(0, this, [this] { run(); });
}

void DueCheck::watch(TF_zhuye* home) {
    QPointer<TF_zhuye> page(home);
    connect(home, &TF_zhuye::filled, this, [this, page] {
        QTimer::singleShot(0, this, [this, page] {
            if (page)
                ui::guard(page, [&] {
                    page->setReminders(currentReminders(ctx_.db, store::Clock::today(),
                                                        store::appsettings::reminderDays(ctx_.settings)));
                });
        });
    });
}

void DueCheck::checkDayChanged() {
    if (checkedDay_.isValid() && store::Clock::today() != checkedDay_)
        run();
}

QWidget* DueCheck::window() const {
    return dueWindow_;
}

void DueCheck::run() {
    checkedDay_ = store::Clock::today();
    if (dueWindow_)
        return; // the open window already offers them; the next day's look adds the rest
    ui::guard(parent_, [&] {
        const auto due = recurring::dueOccurrences(ctx_.db, checkedDay_);
        const auto reminders =
            currentReminders(ctx_.db, checkedDay_, store::appsettings::reminderDays(ctx_.settings));
        if (auto* home = qobject_cast<TF_zhuye*>(ctx_.currentPage.data()))
            home->setReminders(reminders);
        if (due.isEmpty() && reminders.isEmpty())
            return;
        auto* w = new recurring::DueWindow(ctx_.db, due, reminders, writeOccurrence, parent_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        dueWindow_ = w;
        w->open();
    });
}

} // namespace shell
