#include "msgrecorder.h"
#include "testdb.h"

#include "categories/categoryadddialog.h"
#include "categories/categorymovedialog.h"
#include "categories/categoryrenamedialog.h"
#include "ui/appcontext.h"
#include "ui/errortext.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace categories;

namespace {

template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

void click(QWidget* w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

void showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

struct Fixture {
    TestDb t;
    ui::AppContext ctx{t.db(), t.settings()};
    MsgRecorder msgs;
    qint64 food = t.addCategory(false, QStringLiteral("餐饮"));
    qint64 lunch = t.addCategory(false, QStringLiteral("午餐"), food);
    qint64 traffic = t.addCategory(false, QStringLiteral("交通"));
    qint64 salary = t.addCategory(true, QStringLiteral("工资收入"));

    qint64 count(const char* table, const QString& where) {
        return t.db().scalarInt(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QLatin1String(table), where));
    }
    qint64 countNamed(const char* table, const QString& name) {
        auto s = t.db().prepare(
            QStringLiteral("SELECT count(*) FROM %1 WHERE f_name = :n COLLATE BINARY").arg(QLatin1String(table)));
        s.bind(":n", name);
        s.next();
        return s.integer(0);
    }
};

} // namespace

class TestCategoryDialogs : public QObject {
    Q_OBJECT
private slots:
    void addDialogOpensOnSubCategoryTabWithTopLevelsListed() {
        Fixture f;
        TF_zc_class dlg(f.ctx, nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("支出分类创建"));
        QCOMPARE(child<QTabWidget>(&dlg, "sPageControl1")->currentWidget()->objectName(), QStringLiteral("sTabSheet2"));
        auto* parents = child<QComboBox>(&dlg, "sComboBox1");
        QCOMPARE(parents->count(), 2);
        QCOMPARE(parents->currentText(), QStringLiteral("餐饮"));
        TF_sr_class income(f.ctx, nullptr);
        QCOMPARE(income.windowTitle(), QStringLiteral("收入分类创建"));
        QCOMPARE(child<QComboBox>(&income, "sComboBox1")->count(), 1);
    }

    // Both tabs make the same checks in the same order; the name is stored exactly as typed.
    void addChecks_data() {
        QTest::addColumn<bool>("topLevel");
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString dup = QStringLiteral("错误：分类名称不能重复！");
        const QString empty = QStringLiteral("错误：分类名称不能为空！");
        for (bool top : {true, false}) {
            const char* tab = top ? "top " : "sub ";
            QTest::addRow("%sname of a top-level", tab) << top << false << QStringLiteral("餐饮") << dup;
            QTest::addRow("%sname of a sub-category", tab) << top << false << QStringLiteral("午餐") << dup;
            QTest::addRow("%sLatin case ignored", tab) << top << false << QStringLiteral("kfc") << dup;
            QTest::addRow("%sempty", tab) << top << false << QString() << empty;
            QTest::addRow("%sblanks only", tab) << top << false << QStringLiteral("   ") << empty;
            QTest::addRow("%sduplicate before empty", tab) << top << false << QStringLiteral("  ") << dup;
            QTest::addRow("%sblanks kept", tab)
                << top << false << QStringLiteral(" 早 餐 ")
                << (top ? QStringLiteral("添加分类-大类成功！") : QStringLiteral("添加分类-小类成功！"));
            QTest::addRow("%sexpense name in income", tab)
                << top << true << QStringLiteral("餐饮")
                << (top ? QStringLiteral("添加分类-大类成功！") : QStringLiteral("添加分类-小类成功！"));
            QTest::addRow("%squote, percent, emoji", tab)
                << top << false << QStringLiteral("it's 100% 🍜")
                << (top ? QStringLiteral("添加分类-大类成功！") : QStringLiteral("添加分类-小类成功！"));
        }
    }
    void addChecks() {
        QFETCH(bool, topLevel);
        QFETCH(bool, income);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Fixture f;
        f.t.addCategory(false, QStringLiteral("KFC"), f.food);
        f.t.addCategory(false, QStringLiteral("  "), f.traffic); // a rename may leave a name of blanks
        const char* table = income ? "s_fl_s" : "s_fl_z";
        const qint64 before = f.t.count(QLatin1String(table));
        std::unique_ptr<CategoryAddDialog> dlg;
        if (income)
            dlg = std::make_unique<TF_sr_class>(f.ctx, nullptr);
        else
            dlg = std::make_unique<TF_zc_class>(f.ctx, nullptr);
        showActive(dlg.get());
        auto* tabs = child<QTabWidget>(dlg.get(), "sPageControl1");
        if (topLevel)
            tabs->setCurrentIndex(1);
        auto* edit = child<QLineEdit>(dlg.get(), topLevel ? "sEdit1" : "sEdit2");
        edit->setText(name);
        child<QWidget>(dlg.get(), "sPageControl1")->setFocus();
        click(dlg.get(), topLevel ? "sSpeedButton1" : "sSpeedButton2");

        QCOMPARE(f.msgs.shown, QStringList{message});
        const bool ok = message.startsWith(QStringLiteral("添加"));
        QCOMPARE(f.t.count(QLatin1String(table)), before + (ok ? 1 : 0));
        QVERIFY(dlg->isVisible()); // stays open either way
        if (ok) {
            QCOMPARE(f.countNamed(table, name), 1);
            QCOMPARE(edit->text(), QString());
            auto s = f.t.db().prepare(
                QStringLiteral("SELECT f_id FROM %1 WHERE f_name = :n COLLATE BINARY").arg(QLatin1String(table)));
            s.bind(":n", name);
            QVERIFY(s.next());
            QCOMPARE(s.integer(0), topLevel ? 0 : (income ? f.salary : f.food));
        } else {
            QCOMPARE(edit->text(), name);
            QCOMPARE(QApplication::focusWidget(), edit);
        }
    }

    void budgetRowsFollowExpenseTopLevelsOnly() {
        Fixture f;
        // a top-level expense category that lacks its budget row gets one too
        f.t.db().execScript(QStringLiteral("DELETE FROM s_yushuan WHERE f_id = %1").arg(f.traffic));
        QCOMPARE(f.t.count(QStringLiteral("s_yushuan")), 1);

        TF_zc_class expense(f.ctx, nullptr);
        child<QTabWidget>(&expense, "sPageControl1")->setCurrentIndex(1);
        child<QLineEdit>(&expense, "sEdit1")->setText(QStringLiteral("医疗"));
        click(&expense, "sSpeedButton1");
        const qint64 medical = f.t.db().scalarInt(QStringLiteral("SELECT id FROM s_fl_z WHERE f_name='医疗'"));
        QCOMPARE(f.count("s_yushuan", QStringLiteral("f_id IN (%1,%2,%3)").arg(f.food).arg(f.traffic).arg(medical)), 3);
        QCOMPARE(f.t.count(QStringLiteral("s_yushuan")), 3);
        QCOMPARE(f.count("s_yushuan", QStringLiteral("y_money = 0 AND f_id = %1").arg(medical)), 1);

        // a sub-category and an income top-level category add none
        child<QTabWidget>(&expense, "sPageControl1")->setCurrentIndex(0);
        child<QLineEdit>(&expense, "sEdit2")->setText(QStringLiteral("挂号"));
        click(&expense, "sSpeedButton2");
        TF_sr_class income(f.ctx, nullptr);
        child<QTabWidget>(&income, "sPageControl1")->setCurrentIndex(1);
        child<QLineEdit>(&income, "sEdit1")->setText(QStringLiteral("理财"));
        click(&income, "sSpeedButton1");
        QCOMPARE(f.msgs.shown,
                 (QStringList{QStringLiteral("添加分类-大类成功！"), QStringLiteral("添加分类-小类成功！"),
                              QStringLiteral("添加分类-大类成功！")}));
        QCOMPARE(f.t.count(QStringLiteral("s_yushuan")), 3);
    }

    void failedBudgetRowUndoesTheNewCategory() {
        Fixture f;
        f.t.db().execScript(QStringLiteral(
            "CREATE TRIGGER no_budget BEFORE INSERT ON s_yushuan BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const qint64 before = f.t.count(QStringLiteral("s_fl_z"));
        TF_zc_class dlg(f.ctx, nullptr);
        child<QTabWidget>(&dlg, "sPageControl1")->setCurrentIndex(1);
        child<QLineEdit>(&dlg, "sEdit1")->setText(QStringLiteral("医疗"));
        click(&dlg, "sSpeedButton1");
        QCOMPARE(f.msgs.shown, QStringList{ui::errorText(QStringLiteral("disk full"))});
        QCOMPARE(f.t.count(QStringLiteral("s_fl_z")), before);
        QCOMPARE(child<QLineEdit>(&dlg, "sEdit1")->text(), QStringLiteral("医疗"));
    }

    void subCategoryTabOffersTopLevelAddedMeanwhileAndKeepsSelection() {
        Fixture f;
        TF_zc_class dlg(f.ctx, nullptr);
        auto* tabs = child<QTabWidget>(&dlg, "sPageControl1");
        auto* parents = child<QComboBox>(&dlg, "sComboBox1");
        tabs->setCurrentIndex(1);
        child<QLineEdit>(&dlg, "sEdit1")->setText(QStringLiteral("居住"));
        click(&dlg, "sSpeedButton1");
        tabs->setCurrentIndex(0);
        QCOMPARE(parents->count(), 3);
        QCOMPARE(parents->currentIndex(), 0);
        parents->setCurrentIndex(2);
        child<QLineEdit>(&dlg, "sEdit2")->setText(QStringLiteral("房租"));
        click(&dlg, "sSpeedButton2");
        QCOMPARE(parents->currentText(), QStringLiteral("居住"));
        QCOMPARE(
            f.count("s_fl_z", QStringLiteral("f_name='房租' AND f_id=(SELECT id FROM s_fl_z WHERE f_name='居住')")), 1);
        click(&dlg, "sSpeedButton3");
        QVERIFY(!dlg.isVisible());
    }

    void subCategoryWithoutAnyTopLevelIsRefused() {
        TestDb t;
        ui::AppContext ctx{t.db(), t.settings()};
        MsgRecorder msgs;
        TF_sr_class dlg(ctx, nullptr);
        showActive(&dlg);
        child<QLineEdit>(&dlg, "sEdit2")->setText(QStringLiteral("工资"));
        click(&dlg, "sSpeedButton2");
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(msgs.last().contains(QStringLiteral("请先")));
        QCOMPARE(t.count(QStringLiteral("s_fl_s")), 0);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&dlg, "sComboBox1"));
    }

    void rename_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        const QString ok = QStringLiteral("保存成功！");
        QTest::newRow("own name") << QStringLiteral("午餐") << ok << QStringLiteral("午餐");
        QTest::newRow("new name") << QStringLiteral("中餐") << ok << QStringLiteral("中餐");
        QTest::newRow("top-level's name")
            << QStringLiteral("交通") << QStringLiteral("错误：分类名称不能重复！") << QStringLiteral("午餐");
        QTest::newRow("income name allowed") << QStringLiteral("工资收入") << ok << QStringLiteral("工资收入");
        QTest::newRow("empty") << QString() << QStringLiteral("请输入分类名称") << QStringLiteral("午餐");
        QTest::newRow("blanks accepted") << QStringLiteral("   ") << ok << QStringLiteral("   ");
        QTest::newRow("quote and emoji") << QStringLiteral("妈妈's 🍱") << ok << QStringLiteral("妈妈's 🍱");
    }
    void rename() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        for (const char* button : {"sSpeedButton2", "sSpeedButton4"}) {
            Fixture f;
            Tf_fledit_dialog dlg(f.ctx, store::EntryKind::Expense, f.lunch, QStringLiteral("午餐"), nullptr);
            QCOMPARE(dlg.windowTitle(), QStringLiteral("分类名称修改"));
            showActive(&dlg);
            auto* edit = child<QLineEdit>(&dlg, "sEdit1");
            QCOMPARE(edit->text(), QStringLiteral("午餐"));
            edit->setText(name);
            click(&dlg, button);
            QCOMPARE(f.msgs.shown, QStringList{message});
            QCOMPARE(f.t.db().scalarInt(QStringLiteral("SELECT count(*) FROM s_fl_z WHERE id=%1").arg(f.lunch)), 1);
            auto s = f.t.db().prepare(QStringLiteral("SELECT f_name FROM s_fl_z WHERE id=:id"));
            s.bind(":id", f.lunch);
            QVERIFY(s.next());
            QCOMPARE(s.text(0), stored);
            const bool ok = message == QStringLiteral("保存成功！");
            // "保存" closes after a successful save, "保存并继续添加" never closes
            QCOMPARE(dlg.isVisible(), !(ok && QByteArray(button) == "sSpeedButton4"));
            if (!ok)
                QCOMPARE(QApplication::focusWidget(), edit);
        }
    }

    void renameLimitsTypingButKeepsALongerName() {
        Fixture f;
        const QString longName = QString(30, QChar(u'长'));
        f.t.db()
            .prepare(QStringLiteral("UPDATE s_fl_z SET f_name=:n WHERE id=:id"))
            .bind(":n", longName)
            .bind(":id", f.lunch)
            .exec();
        Tf_fledit_dialog dlg(f.ctx, store::EntryKind::Expense, f.lunch, longName, nullptr);
        showActive(&dlg);
        auto* edit = child<QLineEdit>(&dlg, "sEdit1");
        QCOMPARE(edit->text(), longName);
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), longName); // cannot grow
        click(&dlg, "sSpeedButton2");
        QCOMPARE(f.countNamed("s_fl_z", longName), 1);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(edit->text(), QStringLiteral("abcdefghijklmnopqrst"));
    }

    void renameServesTheIncomeTableToo() {
        Fixture f;
        Tf_fledit_dialog dlg(f.ctx, store::EntryKind::Income, f.salary, QStringLiteral("工资收入"), nullptr);
        child<QLineEdit>(&dlg, "sEdit1")->setText(QStringLiteral("餐饮")); // an expense name is free here
        click(&dlg, "sSpeedButton4");
        QCOMPARE(f.countNamed("s_fl_s", QStringLiteral("餐饮")), 1);
        QCOMPARE(f.countNamed("s_fl_z", QStringLiteral("餐饮")), 1);
    }

    void moveDialog() {
        Fixture f;
        const qint64 entry = f.t.addEntry(false, f.lunch, yuan("12.5"), QDate(2026, 1, 1));
        Tf_flmove_dialog dlg(f.ctx, store::EntryKind::Expense, f.lunch, QStringLiteral("午餐"), QStringLiteral("餐饮"),
                             nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("小分类移动"));
        QCOMPARE(child<QWidget>(&dlg, "Label4")->property("text").toString(),
                 QStringLiteral("你可移动小类：【 午餐 】到下面选择的大类里"));
        auto* parents = child<QComboBox>(&dlg, "sComboBox1");
        QCOMPARE(parents->currentText(), QStringLiteral("餐饮"));
        QCOMPARE(child<QPushButton>(&dlg, "sSpeedButton2")->text(), QStringLiteral("保存"));
        dlg.show();

        click(&dlg, "sSpeedButton2"); // unchanged: same tree
        QCOMPARE(f.count("s_fl_z", QStringLiteral("id=%1 AND f_id=%2").arg(f.lunch).arg(f.food)), 1);
        parents->setCurrentIndex(parents->findText(QStringLiteral("交通")));
        click(&dlg, "sSpeedButton2");
        QCOMPARE(f.msgs.shown, (QStringList{QStringLiteral("保存成功！"), QStringLiteral("保存成功！")}));
        QVERIFY(dlg.isVisible());
        QCOMPARE(f.count("s_fl_z", QStringLiteral("id=%1 AND f_id=%2").arg(f.lunch).arg(f.traffic)), 1);
        // its entries follow it to the new top-level category
        QCOMPARE(f.count("v_zhichu", QStringLiteral("id=%1 AND dlname='交通'").arg(entry)), 1);
        click(&dlg, "sSpeedButton5");
        QVERIFY(!dlg.isVisible());
    }

    void moveWithoutKnownParentSelectsNothingAndRefuses() {
        Fixture f;
        Tf_flmove_dialog dlg(f.ctx, store::EntryKind::Expense, f.lunch, QStringLiteral("午餐"), QStringLiteral("餐"),
                             nullptr);
        QCOMPARE(child<QComboBox>(&dlg, "sComboBox1")->currentIndex(), -1);
        click(&dlg, "sSpeedButton2");
        QCOMPARE(f.msgs.shown.size(), 1);
        QVERIFY(f.msgs.last() != QStringLiteral("保存成功！"));
        QCOMPARE(f.count("s_fl_z", QStringLiteral("id=%1 AND f_id=%2").arg(f.lunch).arg(f.food)), 1);
    }
};

QTEST_MAIN(TestCategoryDialogs)
#include "test_categorydialogs.moc"
