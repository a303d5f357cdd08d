#include "operations.h"

#include "accounts/accountstore.h"
#include "accounts/transferstore.h"
#include "bookkeeping/entrydialog.h"
#include "bookkeeping/entrykindtraits.h"
#include "bookkeeping/entrystore.h"
#include "loans/loanstore.h"
#include "planning/budgetstore.h"
#include "planning/planstore.h"
#include "recurring/templatestore.h"
#include "shell/duecheck.h"
#include "shell/homedata.h"
#include "shell/toolsloader.h"
#include "store/database.h"
#include "store/amountlimit.h"
#include "store/day.h"
#include "store/password.h"
#include "store/recalc.h"
#include "store/settings.h"
#include "store/startingdb.h"
#include "tools/calc/report.h"
#include "ui/appcontext.h"
#include "ui/entrykindtext.h"
#include "ui/messages.h"
#include "ui/querymodel.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

using store::EntryKind;
namespace home = shell::home;

// What a grid does with a new statement: it fetches the first batch of rows at once and the rest
// only when the user scrolls.
void firstScreen(store::Statement&& s) {
    ui::QueryModel model;
    model.setQuery(std::move(s));
}

// Reads every row, as the short lists (budgets, frequent categories) and charts do.
void allRows(store::Statement&& s) {
    while (s.next()) {
    }
}

QString kindName(EntryKind kind) {
    return QString::fromUtf8(ui::textOf(kind).caption);
}

// The first day the search boxes accept covers every year of a household.
const QDate AllYears(1900, 1, 1);

void homeOperations(QList<Timing>& out, store::Database& d, int runs) {
    const QDate today = store::Clock::today();
    const int year = today.year();
    // The home page's timer: balances, the default chart ("账户余额"), the default totals ("全部")
    // and the four month figures with the total balance.
    out << measure(QStringLiteral("home page: whole fill"), runs, [&] {
        store::RecalcAccountBalances(d);
        home::accountBalances(d);
        home::totalsAllTime(d);
        home::monthSum(d, store::EntryKind::Income, today);
        home::monthSum(d, store::EntryKind::Expense, today);
        home::monthSum(d, store::EntryKind::Income, today.addMonths(-1));
        home::monthSum(d, store::EntryKind::Expense, today.addMonths(-1));
        home::totalBalance(d);
    });
    out << measure(QStringLiteral("home page: totals of this year (本年)"), runs, [&] { home::totalsOfYear(d, year); });
    out << measure(QStringLiteral("home chart 0: account balances"), runs, [&] { home::accountBalances(d); });
    out << measure(QStringLiteral("home chart 1: income per month of the year"), runs,
                   [&] { home::monthlySums(d, store::EntryKind::Income, year); });
    out << measure(QStringLiteral("home chart 2: expense per month of the year"), runs,
                   [&] { home::monthlySums(d, store::EntryKind::Expense, year); });
    out << measure(QStringLiteral("home chart 3: top income categories of the year"), runs,
                   [&] { home::topCategories(d, store::EntryKind::Income, year); });
    out << measure(QStringLiteral("home chart 4: top expense categories of the year"), runs,
                   [&] { home::topCategories(d, store::EntryKind::Expense, year); });
    out << measure(QStringLiteral("home chart 5: members over all years"), runs, [&] { home::memberSums(d); });
    out << measure(QStringLiteral("home chart 6: expense per day of the year"), runs,
                   [&] { home::dailyExpense(d, year); });
    out << measure(QStringLiteral("main window: usage count"), runs, [&] { home::usageCount(d); });
}

void entryOperations(QList<Timing>& out, store::Database& d, int runs) {
    const QDate today = store::Clock::today();
    for (const EntryKind kind : {EntryKind::Income, EntryKind::Expense}) {
        // The page's search: the first screen of rows, the footer's sum and the 30-day chart.
        auto search = [&](const bookkeeping::EntrySearch& s) {
            const bookkeeping::SearchTotal total = bookkeeping::searchTotal(d, kind, s);
            firstScreen(bookkeeping::searchQuery(d, kind, s, total.count > 0));
            bookkeeping::dailyTotals(d, kind, today.addDays(-30), today);
        };
        const QString page = kindName(kind);
        out << measure(QStringLiteral("%1 page: search today").arg(page), runs, [&] { search({today, today, {}}); });
        out << measure(QStringLiteral("%1 page: search last year").arg(page), runs, [&] {
            search({QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31), {}});
        });
        out << measure(QStringLiteral("%1 page: keyword over all years").arg(page), runs, [&] {
            search({AllYears, today, QStringLiteral("超市")});
        });
        out << measure(QStringLiteral("%1 page: keyword found nowhere, over all years").arg(page), runs, [&] {
            search({AllYears, today, QStringLiteral("无此关键字")});
        });
        out << measure(QStringLiteral("%1 dialog: frequent list").arg(page), runs, [&] {
            allRows(bookkeeping::frequentCategoriesQuery(d, kind, today, bookkeeping::traitsOf(kind).frequentDays));
        });
    }
}

void saveEntry(QList<Timing>& out, store::Database& d, int runs) {
    QList<qint64> ids;
    const bookkeeping::Entry e{d.scalarInt(QStringLiteral("SELECT min(id) FROM s_fl_z WHERE f_id <> 0")),
                               store::Money::fromYuan(12),
                               d.scalarInt(QStringLiteral("SELECT min(id) FROM s_user")),
                               QStringLiteral("午饭"),
                               d.scalarInt(QStringLiteral("SELECT min(id) FROM s_zhanghu")),
                               store::Clock::today()};
    out << measure(QStringLiteral("支出 dialog: save one entry"), runs,
                   [&] { ids << bookkeeping::insertEntry(d, EntryKind::Expense, e); });
    // leave the household as generated
    store::Transaction tx(d);
    for (qint64 id : ids)
        bookkeeping::deleteEntry(d, EntryKind::Expense, id);
    tx.commit();
}

// What the user waits for after clicking "保存" in the expense dialog: its range check over every
// amount stored, the write and the dialog's own steps, from the click to the dialog closed. Each
// run saves another stored entry unchanged, so the household stays as generated.
void saveEntryThroughDialog(QList<Timing>& out, store::Database& d, int runs) {
    store::checkRoomForAmount(d, store::Money()); // a book from before the range check's table is counted once
    QTemporaryDir dir;
    store::Settings settings(dir.filePath(QStringLiteral("sys_set.ini")));
    ui::AppContext ctx(d, settings);
    ui::msg::Recorder quiet; // "保存成功！" is recorded, not shown
    ui::msg::setRecorder(&quiet);
    std::vector<std::unique_ptr<bookkeeping::Tf_zhichu_dialog>> dialogs;
    auto ids = d.prepare(QStringLiteral("SELECT id FROM s_zhichu ORDER BY id DESC LIMIT :n"));
    ids.bind(":n", runs + 1);
    while (ids.next())
        dialogs.push_back(std::make_unique<bookkeeping::Tf_zhichu_dialog>(ctx, ids.text(0), QString(), nullptr));
    size_t next = 0;
    out << measure(QStringLiteral("支出 dialog: 保存 through the dialog (range check, write, close)"), runs, [&] {
        if (next < dialogs.size())
            dialogs[next++]->saveButton()->click();
    });
    ui::msg::setRecorder(nullptr);
    if (quiet.shown.size() != qsizetype(next) || quiet.shown.contains(QString()) ||
        quiet.shown.filter(QString::fromUtf8(ui::msg::SavedText)).size() != quiet.shown.size())
        throw std::runtime_error(("the dialog did not save: " + quiet.shown.join(QLatin1Char(' '))).toStdString());
}

void accountOperations(QList<Timing>& out, store::Database& d, int runs) {
    const QDate today = store::Clock::today();
    // The account page's refresh: balances, the chart's work table, the footer, the list, and the
    // chart of the first row.
    out << measure(QStringLiteral("account page: refresh with its chart"), runs, [&] {
        store::RecalcAccountBalances(d);
        accounts::rebuildChartTable(d, today);
        accounts::accountTotals(d);
        ui::QueryModel model;
        model.setQuery(accounts::accountList(d));
        if (model.rowCount() > 0)
            accounts::monthlyFigures(d, model.integer(0, QStringLiteral("id")));
    });
    auto transfers = [&](const accounts::TransferFilter& f) {
        accounts::transferTotal(d, f);
        firstScreen(accounts::searchTransfers(d, f));
    };
    out << measure(QStringLiteral("transfer page: last 30 days"), runs, [&] {
        transfers({today.addDays(-30), today, {}});
    });
    out << measure(QStringLiteral("transfer page: keyword over all years"), runs, [&] {
        transfers({AllYears, today, QStringLiteral("超市")});
    });
}

void loanOperations(QList<Timing>& out, store::Database& d, int runs) {
    const QDate today = store::Clock::today();
    for (const auto dir : {loans::LoanDirection::Lent, loans::LoanDirection::Borrowed}) {
        const QString name = dir == loans::LoanDirection::Lent ? QStringLiteral("借出") : QStringLiteral("借入");
        auto search = [&](const loans::LoanFilter& f) {
            firstScreen(loans::searchLoans(d, dir, f));
            loans::sumRemaining(d, dir, f);
        };
        out << measure(QStringLiteral("%1 page: last 30 days").arg(name), runs, [&] {
            search({today.addDays(-30), today, {}});
        });
        out << measure(QStringLiteral("%1 page: keyword over all years").arg(name), runs, [&] {
            search({AllYears, today, QStringLiteral("舅舅")});
        });
    }
}

void planningOperations(QList<Timing>& out, store::Database& d, int runs) {
    const QDate today = store::Clock::today();
    out << measure(QStringLiteral("budget page: one month"), runs,
                   [&] { allRows(planning::budgetList(d, today.year(), today.month())); });
    for (const auto kind : store::entryKinds) {
        const QString name = kindName(kind);
        out << measure(QStringLiteral("%1 plan page: this year's plans (as it opens)").arg(name), runs,
                       [&] { firstScreen(planning::planList(d, kind, QDate(today.year(), 1, 1), today, QString())); });
        out << measure(QStringLiteral("%1 plan page: all plans").arg(name), runs,
                       [&] { firstScreen(planning::planList(d, kind, AllYears, QDate(9999, 12, 31), QString())); });
    }
}

// The login's due check with 500 recurring templates of every kind and rule, a part of them due:
// the occurrences to offer and the reminders. The templates go again with the transaction.
void dueCheck(QList<Timing>& out, store::Database& d, int runs) {
    const QDate today = store::Clock::today();
    store::Transaction tx(d); // never committed: the household stays as generated
    recurring::ensureTables(d);
    const qint64 category = d.scalarInt(QStringLiteral("SELECT min(id) FROM s_fl_z WHERE f_id <> 0"));
    const qint64 member = d.scalarInt(QStringLiteral("SELECT min(id) FROM s_user"));
    const qint64 account = d.scalarInt(QStringLiteral("SELECT min(id) FROM s_zhanghu"));
    const qint64 account2 = d.scalarInt(QStringLiteral("SELECT max(id) FROM s_zhanghu"));
    for (int i = 0; i < 500; ++i) {
        recurring::Template t;
        t.fields = {recurring::Kind(i % 3), category, member, account, account2, store::Money::fromYuan(100 + i),
                    QStringLiteral("周期 %1").arg(i)};
        t.rule.unit = recurring::Unit(i % 4);
        t.rule.every = 1 + i % 3;
        t.rule.first = today.addDays(-(i % 400));
        // created up to 40 days ago: those of short periods have missed occurrences to offer
        recurring::insertTemplate(d, t, today.addDays(-(i % 41)));
    }
    out << measure(QStringLiteral("login: due check, 500 recurring templates"), runs, [&] {
        recurring::dueOccurrences(d, today);
        shell::currentReminders(d, today, 7);
    });
    // its two halves, to see which one grows
    out << measure(QStringLiteral("login: due check, occurrences of the 500 templates"), runs,
                   [&] { recurring::dueOccurrences(d, today); });
    out << measure(QStringLiteral("login: due check, reminders (loans, budgets, plans)"), runs,
                   [&] { shell::currentReminders(d, today, 7); });
}

// The tools module's "收支报表" as it reads the book: every table of this month's and this year's.
void reportOperations(QList<Timing>& out, store::Database& d, int runs) {
    const QDate today = store::Clock::today();
    shell::QueryHost host(d);
    out << measure(QStringLiteral("收支报表: this month"), runs,
                   [&] { tools::buildReport(host, today.year(), today.month()); });
    out << measure(QStringLiteral("收支报表: this year"), runs, [&] { tools::buildReport(host, today.year(), 0); });
}

} // namespace

QList<Timing> runAll(const QString& path, const QString& key, int runs, const QString& only) {
    QList<Timing> out;
    const auto wanted = [&](const char* group) { return only.isEmpty() || only == QLatin1String(group); };
    auto db = store::Database::open(path, key);
    store::Database& d = *db;

    out << measure(QStringLiteral("floor: full scan summing every entry amount"), runs, [&] {
        d.scalarInt(QStringLiteral("SELECT (SELECT SUM(s_jine) FROM s_shouru NOT INDEXED) + "
                                   "(SELECT SUM(s_jine) FROM s_zhichu NOT INDEXED)"));
    });
    if (wanted("open")) {
        out << measure(QStringLiteral("open the database"), runs, [&] { store::Database::open(path, key); });
        // The same open on a database holding the schema only: what opening costs at any size.
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.dll"));
        {
            auto e = store::Database::create(empty, key);
            store::createSchema(*e);
        }
        out << measure(QStringLiteral("reference: open a database with no rows"), runs,
                       [&] { store::Database::open(empty, key); });
        // The login's check of a typed password against the stored hash: the same at any size.
        const QString hash = store::MakePasswordHash(QStringLiteral("123456"));
        out << measure(QStringLiteral("login: password check (argon2id)"), runs,
                       [&] { store::CheckPassword(QStringLiteral("123456"), hash); });
    }
    if (wanted("home")) {
        out << measure(QStringLiteral("RecalcAccountBalances"), runs, [&] { store::RecalcAccountBalances(d); });
        homeOperations(out, d, runs);
    }
    if (wanted("entries")) {
        entryOperations(out, d, runs);
        saveEntry(out, d, runs);
        saveEntryThroughDialog(out, d, runs);
    }
    if (wanted("accounts")) {
        accountOperations(out, d, runs);
        loanOperations(out, d, runs);
    }
    if (wanted("planning"))
        planningOperations(out, d, runs);
    if (wanted("due"))
        dueCheck(out, d, runs);
    if (wanted("report"))
        reportOperations(out, d, runs);
    return out;
}

} // namespace bench
