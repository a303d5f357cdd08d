/*
 * Gathers what needs the user's attention on a day and decides when to look for it.
 * currentReminders() joins loans, budgets and plans without the dismissed ones; DueCheck::run()
 * adds the recurring occurrences, refreshes the home page and opens one window if there is
 * anything to show. run() is reached after login through afterLogin(), and later from the minute
 * timer when the day differs from checkedDay_. watch() serves only the page's reminder line and
 * opens no window. The window is handed writeOccurrence() for writing what the user records.
 */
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
#include "store/decimaltext.h"
#include "ui/appcontext.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"

#include <QStringBuilder>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <tuple>

namespace shell {

using namespace Qt::StringLiterals;
using recurring::Reminder;
using store::Money;

// recordOccurrence() runs its writer inside the transaction that marks the occurrence handled.
// Nothing is returned, so a failed insert must leave here as an exception; swallowing it would
// mark the occurrence done with nothing written.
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
using Digits = store::DecimalText<char16_t>;

// The overdue and nearly due loans of one direction, kept as their figures: the lines are put into
// words only when the home page or the window shows them.
struct LoanLines {
    // A name is found by its offset and length in bytes, not characters: after a first name of 6
    // bytes the second has nameAt 6.
    struct Loan {
        QDate due;
        qint64 id;
        qint64 owed;
        qsizetype nameAt; // in names
        qsizetype nameSize;
    };
    bool lent = true;
    QDate today;
    QList<Loan> loans;
    QByteArray names; // every borrower's name, as stored, one after another

    QString keyOf(const Loan& l) const { return (lent ? u"loan:c:"_s : u"loan:r:"_s) % Digits(l.id).view(); }
    // A dismissal holds only while this text is unchanged, so a part repayment or a new due day
    // brings the reminder back. The days left are kept out, or it would return daily.
    QString stateOf(const Loan& l) const { return Digits(l.owed).view() % u'|' % store::dayText(l.due); }
    Reminder line(qsizetype n) const {
        const Loan& l = loans.at(n);
        const QString who = QString::fromUtf8(names.constData() + l.nameAt, l.nameSize);
        const QString amount = Money::fromUnits(l.owed).toGrid();
        const qint64 left = today.daysTo(l.due);
        const Digits daysLeft(left < 0 ? -left : left);
        // Three days overdue gives "，已逾期 3 天", today gives "，今天到期" without a number, and five days
        // ahead gives "，5 天后到期".
        const QStringView when = left < 0 ? u"，已逾期 " : left == 0 ? u"，今天到期" : u"，";
        const QStringView whenEnd = left < 0 ? u" 天" : left == 0 ? u"" : u" 天后到期";
        const QStringView number = left == 0 ? QStringView() : daysLeft.view();
        return {keyOf(l), stateOf(l),
                lent ? QString(who % u" 应还 " % amount % when % number % whenEnd)
                     : QString(u"应还给 " % who % u' ' % amount % when % number % whenEnd)};
    }
};

void loanReminders(store::Database& db, const QDate& today, int days, const QHash<QString, QString>& dismissed,
                   recurring::Reminders& out) {
    for (const auto dir : {loans::LoanDirection::Lent, loans::LoanDirection::Borrowed}) {
        auto lines = std::make_shared<LoanLines>();
        lines->lent = dir == loans::LoanDirection::Lent;
        lines->today = today;
        auto s = loans::loansDueBy(db, dir, today.addDays(days)); // id, j_jiege, owed, j_shoudate
        while (s.next())
            if (const QDate due = s.day(3); due.isValid()) {
                const QByteArray who = s.utf8(1);
                // names.size() is read before the append below, which makes it the offset where
                // this name will start.
                lines->loans.append({due, s.integer(0), s.integer(2), lines->names.size(), who.size()});
                lines->names.append(who);
            }
        // earliest day first
        std::sort(lines->loans.begin(), lines->loans.end(), [](const LoanLines::Loan& a, const LoanLines::Loan& b) {
            return std::tie(a.due, a.id) < std::tie(b.due, b.id);
        });
        // the few dismissed ones are looked up by key; the others' keys are never written out
        if (!dismissed.isEmpty())
            lines->loans.removeIf([&](const LoanLines::Loan& l) {
                const auto d = dismissed.constFind(lines->keyOf(l));
                return d != dismissed.cend() && *d == lines->stateOf(l);
            });
        // Read before the call, because the capture moves lines away and the order in which
        // arguments are evaluated is not fixed.
        const qsizetype count = lines->loans.size();
        // The lambda shares ownership of the figures, so a line can still be worded after this
        // function and its statement are gone.
        out.appendRun(count, [lines = std::shared_ptr<const LoanLines>(std::move(lines))](qsizetype n) {
            return lines->line(n);
        });
    }
}

// This month's budgets of top categories spent to 80 % or more.
void budgetReminders(store::Database& db, const QDate& today, QList<Reminder>& out) {
    auto s = planning::budgetSpending(db, today.year(), today.month()); // f_id, f_name, y_money, spent
    const QString month = store::dayText(today).left(7);
    while (s.next()) {
        const Money budget = s.money(2), spent = s.money(3);
        // 80 % is reached when spent × 5 ≥ budget × 4, that is spent ≥ budget − ⌊budget / 5⌋
        const bool over = spent > budget;
        // With a budget of 7 units the limit is 7 − 1 = 6: 6 spent passes (30 ≥ 28), 5 does not
        // (25 < 28).
        if (!over && spent.units() < budget.units() - budget.units() / 5)
            continue;
        const QString name = s.text(1);
        // The percentage is rounded down, so 999 of 1000 units reads 99 %. A budget spent exactly
        // is not over and reads 100 %.
        const QString text = over ? QString(u"本月「"_s % name % u"」已超支 "_s % (spent - budget).toGrid() %
                                            u"（预算 "_s % budget.toGrid() % u'）')
                                  : QString(u"本月「"_s % name % u"」已用预算的 "_s %
                                            QString::number(spent.units() * 100 / budget.units()) % u"%（"_s %
                                            spent.toGrid() % u" / "_s % budget.toGrid() % u'）');
        // The state changes only when the budget is exceeded: dismissing the 80 % notice does not
        // silence the later overspending, while further spending below the limit does not bring
        // the notice back.
        out.append({u"budget:"_s % QString::number(s.integer(0)) % u':' % month,
                    over ? QStringLiteral("100") : QStringLiteral("80"), text});
    }
}

void planReminders(store::Database& db, const QDate& today, int days, QList<Reminder>& out) {
    for (const auto kind : store::entryKinds) {
        // only the plans about to end: their periods' entries are all that is read
        if (!planning::anyPlanEndingBetween(db, kind, today, today.addDays(days)))
            continue;
        auto s = planning::plansEndingBetween(db, kind, today, today.addDays(days));
        while (s.next()) {
            const QDate end = s.day("j_edate");
            const Money short_ = s.money("x_yujine");
            if (!end.isValid() || end < today || end > today.addDays(days) || short_ <= Money())
                continue;
            const qint64 left = today.daysTo(end);
            // The state holds the shortfall and the end day, so a dismissed plan returns when
            // either changes. The sentence is filled by one arg() call with all four texts;
            // chained calls would replace a "%1" typed into the plan's name.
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

recurring::Reminders currentReminders(store::Database& db, const QDate& today, int days) {
    const auto dismissed = recurring::dismissedStates(db);
    recurring::Reminders all;
    // Loans are checked against the dismissals inside, since their texts are not made yet; budgets
    // and plans are complete and go through notDismissed() below.
    loanReminders(db, today, days, dismissed, all);
    QList<Reminder> others;
    budgetReminders(db, today, others);
    planReminders(db, today, days, others);
    all.append(recurring::notDismissed(dismissed, others));
    return all;
}

// The window is the QObject parent, so this object and its timer go with it. The timer stands
// still until afterLogin().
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
    // The page may be closed between its signal and the queued call; the QPointer is then null and
    // the fill is dropped.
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
    // checkedDay_ is invalid until the first run(), so a tick cannot get ahead of the login's look
    // while the home page is still filling.
    if (checkedDay_.isValid() && store::Clock::today() != checkedDay_)
        run();
}

QWidget* DueCheck::window() const {
    return dueWindow_;
}

void DueCheck::run() {
    // Set before the early return, so that an open window does not make the timer repeat the look
    // every minute.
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
        // Deleting the window on close empties the QPointer dueWindow_, which is what lets a later
        // run() open a new one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        dueWindow_ = w;
        w->open();
    });
}

} // namespace shell
