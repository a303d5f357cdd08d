// Renders the recurring page and the due window with a household's templates into PNGs.
#include "testdb.h"

#include "recurring/duewindow.h"
#include "recurring/recurringpage.h"
#include "recurring/templatestore.h"
#include "shell/duecheck.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/skin.h"

#include <QApplication>
#include <QTextStream>

// Seeds a test database with two members, three accounts, categories, six templates and an overdue
// loan, then draws two widgets from it and saves each as a PNG. The recurring page reads the
// database through the app context. The due window is handed its occurrences and reminders, both
// computed for the same fixed day. Nothing is clicked, so no occurrence is recorded. The exit code
// is 2 for missing arguments, 1 if either picture could not be saved and 0 otherwise.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: recurring-screenshot PAGE.png DUEWINDOW.png\n";
        return 2;
    }
    ui::applySkin(app);
    // The page is given no day of its own, so the clock is pinned before anything is built; the
    // pictures then do not change with the calendar.
    const QDate today(2026, 12, 16);
    store::Clock::setToday(today);

    TestDb t;
    const qint64 wang = t.addMember(QStringLiteral("王建国"));
    const qint64 li = t.addMember(QStringLiteral("李秀英"));
    const qint64 card = t.addAccount(QStringLiteral("工资卡"));
    const qint64 cash = t.addAccount(QStringLiteral("现金"));
    const qint64 mortgage = t.addAccount(QStringLiteral("房贷还款卡"));
    const qint64 home = t.addCategory(false, QStringLiteral("居家"));
    const qint64 rent = t.addCategory(false, QStringLiteral("房租物业"), home);
    const qint64 phone = t.addCategory(false, QStringLiteral("话费网费"), home);
    const qint64 insurance = t.addCategory(false, QStringLiteral("保险"), t.addCategory(false, QStringLiteral("保障")));
    const qint64 salary = t.addCategory(true, QStringLiteral("工资"), t.addCategory(true, QStringLiteral("职业收入")));

    using recurring::Kind;
    using recurring::Unit;
    auto add = [&](Kind kind, qint64 category, qint64 member, qint64 account, qint64 to, const char* amount,
                   const char* note, Unit unit, int every, QDate first, bool paused = false) {
        recurring::Template tp;
        // Filled by position: category, member, account and target account are all qint64, so two
        // swapped ids would still compile.
        tp.fields = {kind, category, member, account, to, yuan(amount), QString::fromUtf8(note)};
        tp.rule.unit = unit;
        tp.rule.every = every;
        tp.rule.first = first;
        const qint64 id = recurring::insertTemplate(t.db(), tp, QDate(2026, 11, 1));
        if (paused)
            recurring::setPaused(t.db(), id, true, today);
    };
    add(Kind::Expense, rent, wang, card, 0, "3500", "十二月房租", Unit::Month, 1, QDate(2026, 1, 5));
    add(Kind::Income, salary, li, card, 0, "12800", "", Unit::Month, 1, QDate(2026, 1, 10));
    add(Kind::Transfer, 0, 0, card, mortgage, "4321.09", "房贷月供", Unit::Month, 1, QDate(2024, 3, 31));
    // The first day, 20 December, lies after today, so this one shows on the page but not in the
    // due window.
    add(Kind::Expense, phone, li, cash, 0, "128", "", Unit::Month, 1, QDate(2026, 12, 20));
    add(Kind::Expense, insurance, wang, card, 0, "6200", "重疾险", Unit::Year, 1, QDate(2023, 12, 28));
    add(Kind::Expense, phone, wang, cash, 0, "50", "孩子零花钱", Unit::Week, 1, QDate(2026, 9, 6), true);
    // Money columns hold 10000 units per yuan, so 5000000 is 500.00; due on 4 December, the loan
    // is 12 days overdue.
    t.db()
        .prepare(QStringLiteral("INSERT INTO s_jie_c (j_date, z_id, j_chuMoney, j_shoudate, j_jiege, j_jiekuanren) "
                                "VALUES ('2026-06-01', :a, 5000000, '2026-12-04', '张三', :u)"))
        .bind(":a", cash)
        .bind(":u", wang)
        .exec();

    ui::AppContext ctx{t.db(), t.settings()};
    auto* page = new recurring::TF_zhouqi(ctx, nullptr);
    page->resize(900, 420);
    page->show();
    // Lets the pending layout and paint events run before the widget is grabbed.
    app.processEvents();
    bool ok = page->grab().save(QString::fromLocal8Bit(argv[1]));

    recurring::DueWindow due(t.db(), recurring::dueOccurrences(t.db(), today),
                             shell::currentReminders(t.db(), today, 7), shell::writeOccurrence, nullptr);
    due.show();
    app.processEvents();
    // The save stands left of && so that the second picture is written even when the first one
    // failed.
    ok = due.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    return ok ? 0 : 1;
}
