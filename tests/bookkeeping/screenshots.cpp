// Renders the expense page with a month of entries, the entry dialog (closed and with its picker
// open) and two category dialogs into a folder, for the documentation and for looking at layouts:
//   cmake --build build --target entry_screenshots && QT_QPA_PLATFORM=offscreen build/bin/entry_screenshots DIR
#include "testdb.h"

#include "bookkeeping/entrydialog.h"
#include "bookkeeping/entrypage.h"
#include "categories/categoryadddialog.h"
#include "categories/categorymovedialog.h"
#include "store/day.h"
#include "ui/appcontext.h"
#include "ui/skin.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

// The book is built and filled before a window is made, since the windows take their content from
// it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::applySkin(app);
    // Command line arguments arrive in the local encoding. The folder has to exist, because saving
    // an image does not create it.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    TestDb t(TestDb::Content::Starting);
    ui::AppContext ctx(t.db(), t.settings());
    t.addMember(QStringLiteral("爸爸"));
    t.addMember(QStringLiteral("妈妈"));
    // Taken from the program's own clock, so the entries end on the day the page regards as today.
    const QDate today = store::Clock::today();
    // One entry as readable text. The category is given by name and resolved later, while member
    // and account are ids.
    struct Row {
        const char* category;
        const char* amount;
        int daysAgo;
        int member;
        int account;
        const char* note;
    };
    const Row rows[] = {
        {"午餐", "28.5", 0, 1, 1, "公司楼下的面馆"},
        {"买菜", "63.2", 0, 2, 2, "周末的菜和水果"},
        {"打车", "35", 0, 1, 2, "下雨天打车回家"},
        {"早餐", "9", 0, 2, 1, ""},
        {"水电燃气", "186.45", 1, 2, 2, "12月电费"},
        {"午餐", "32", 2, 1, 1, ""},
        {"服装鞋帽", "399", 4, 2, 2, "冬季外套"},
        {"买菜", "58.7", 5, 2, 1, ""},
        {"电影演出", "120", 8, 1, 2, "全家看电影"},
        {"加油", "300", 12, 1, 2, ""},
        {"学费", "1200", 17, 2, 2, "钢琴课"},
        {"买菜", "72.3", 21, 2, 1, ""},
        {"看病", "86", 26, 1, 1, "感冒"},
    };
    for (const Row& r : rows) {
        // The names go into the SQL as they are, which works because the fixed table above has no
        // quotes in them.
        const qint64 c = t.db().scalarInt(
            QStringLiteral("SELECT id FROM s_fl_z WHERE f_name='%1'").arg(QString::fromUtf8(r.category)));
        t.addEntry(false, c, yuan(r.amount), today.addDays(-r.daysAgo), r.member, r.account, QString::fromUtf8(r.note));
    }

    bookkeeping::TF_zhichu page(ctx, nullptr);
    page.resize(890, 540);
    page.show();
    // Runs the event loop for a moment, so that layout and painting are finished before the
    // picture is taken.
    QTest::qWait(50);
    page.grab().save(QDir(out).filePath(QStringLiteral("expense.png")));

    // Empty id and name open the dialog for a new entry.
    bookkeeping::Tf_zhichu_dialog dialog(ctx, QString(), QString(), nullptr);
    dialog.show();
    QTest::qWait(20);
    dialog.grab().save(QDir(out).filePath(QStringLiteral("entry-closed.png")));
    dialog.findChild<QLineEdit*>(QStringLiteral("sComboEdit1"))->setFocus(Qt::TabFocusReason);
    // The first action of the line edit is its drop button; triggering it opens the category
    // picker for the next picture.
    dialog.findChild<QLineEdit*>(QStringLiteral("sComboEdit1"))->actions().first()->trigger();
    QTest::qWait(50);
    dialog.grab().save(QDir(out).filePath(QStringLiteral("entry.png")));

    categories::TF_zc_class add(ctx, nullptr);
    add.show();
    QTest::qWait(20);
    add.grab().save(QDir(out).filePath(QStringLiteral("category-add.png")));
    categories::Tf_flmove_dialog move(ctx, store::EntryKind::Expense, 2, QStringLiteral("早餐"), QStringLiteral("餐饮"),
                                      nullptr);
    move.show();
    QTest::qWait(20);
    move.grab().save(QDir(out).filePath(QStringLiteral("category-move.png")));
    return 0;
}
