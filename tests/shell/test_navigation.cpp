/*
 * Drives the real window by mouse and checks that each walk through the navigation ends on the
 * expected page. One window serves all the cases in turn, so each walk starts from the page the
 * previous one left open. After the clicks the test compares the current page's name, gathers the
 * visible texts with shownTexts, and looks for one text that must be there and, for pages with a
 * twin, one that must not.
 */
#include "realwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

namespace {

// Every text a user can read on `root`: labels, buttons, group titles, and the column titles and
// cells of its lists.
QStringList shownTexts(QWidget* root) {
    QStringList texts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // isVisible is also false when an ancestor is hidden, so texts on covered-up panels don't
        // count as readable.
        if (!w->isVisible())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            // A table's headers are item views on the same model, so its texts can be added more
            // than once. That does no harm while callers only ask whether a text is contained.
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c) {
                texts << m->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < m->rowCount(); ++r)
                    texts << m->index(r, c).data().toString();
            }
        }
    }
    return texts;
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    // A click on each navigation picture and sub-navigation button opens its page, which shows what
    // tells it from its twin.
    void everyPageOpensFromItsButton() {
        RealWindow f;
        // Both plan buttons open the same page class, so only these row names tell income plans
        // from expense plans. The rows go in before any click opens that page.
        f.t.db().execScript(QStringLiteral("INSERT INTO s_jihua_s (j_name, j_sdate, j_edate, j_jine) VALUES "
                                           "('年度收入计划', '2026-01-01', '2026-12-31', 10000000);"
                                           "INSERT INTO s_jihua_z (j_name, j_sdate, j_edate, j_jine) VALUES "
                                           "('年度支出计划', '2026-01-01', '2026-12-31', 10000000);"));
        // The names in walk are clicked in order. For example, Image7 followed by
        // sPanel5.sSpeedButton3 must end on Expense, with 付款人 shown and 收款人 absent.
        const struct {
            QStringList walk;
            const char* page;
            const char* shows;
            const char* notShown;
        } cases[] = {
            {{"Image8"}, ui::pages::Home, "图表分析管理", ""},
            {{"Image7"}, ui::pages::Income, "收款人", "付款人"},
            {{"Image7", "sPanel5.sSpeedButton3"}, ui::pages::Expense, "付款人", "收款人"},
            {{"Image7", "sPanel5.sSpeedButton1"}, ui::pages::Income, "收款人", "付款人"},
            {{"Image7", "sPanel5.sSpeedButton8"}, ui::pages::Borrowed, "向谁借", "借给谁"},
            {{"Image7", "sPanel5.sSpeedButton7"}, ui::pages::Lent, "借给谁", "向谁借"},
            {{"Image7", "sPanel5.sSpeedButton9"}, ui::pages::Transfers, "转出账户", ""},
            {{"Image6"}, ui::pages::Accounts, "账户名称", ""},
            {{"Image5"}, ui::pages::Budgets, "预算消费金额", ""},
            {{"Image5", "sPanel2.sSpeedButton6"}, ui::pages::Plans, "年度收入计划", "年度支出计划"},
            {{"Image5", "sPanel2.sSpeedButton2"}, ui::pages::Plans, "年度支出计划", "年度收入计划"},
            {{"Image5", "sPanel2.sSpeedButton4"}, ui::pages::Budgets, "预算消费金额", ""},
            {{"Image4"}, ui::pages::System, "家庭成员", ""},
        };
        for (const auto& c : cases) {
            const QString where = c.walk.join(QLatin1Char('/'));
            for (const QString& name : c.walk) {
                // Looked up only when its turn comes, because the click before it may be what
                // makes this button visible.
                QWidget* button = f.find(name);
                QVERIFY2(button && button->isVisible(), qPrintable(where + QLatin1Char(' ') + name));
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QCOMPARE(f.current(), QLatin1String(c.page));
            QVERIFY2(f.ctx.currentPage->isVisible(), qPrintable(where));
            const QStringList texts = shownTexts(f.ctx.currentPage);
            const QString all = where + QStringLiteral(": ") + texts.join(QLatin1Char('|'));
            // QStringList::contains compares whole entries, so a longer text that merely includes
            // the words doesn't match.
            QVERIFY2(texts.contains(QString::fromUtf8(c.shows)), qPrintable(all));
            if (*c.notShown)
                QVERIFY2(!texts.contains(QString::fromUtf8(c.notShown)), qPrintable(all));
        }
        // Checked once after the loop, so it covers every walk.
        QVERIFY(f.rec.shown.isEmpty());
    }
};

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
