/*
 * Drives the transfer page and its dialog through their real widgets, on a database and a message
 * recorder owned by the fixture. Cases that use the page add rows first and then open it; a click
 * goes to a button by its object name, and the outcome is read from the grid, the footer, the
 * recorded messages and the stored rows. The clock is held on one day, because the page's search
 * range and the dialog's start date both follow from it.
 */
#include "msgrecorder.h"
#include "screen.h"

#include "accounts/accountpage.h"
#include "accounts/accountstore.h"
#include "accounts/transferdialog.h"
#include "accounts/transferpage.h"
#include "accounts/transferstore.h"
#include "ui/amountfield.h"
#include "ui/datagrid.h"
#include "ui/datefield.h"
#include "ui/searchbar.h"

#include <QComboBox>
#include <QLineEdit>

using namespace accounts;
using store::Money;

namespace {

// Expected dates in the cases are worked out from this day, for instance 2024-04-15 as the start
// of the default range.
const QDate Today(2024, 5, 15);

// Holds the clock on the fixed day for the life of one case and clears it again on destruction, so
// that a case which ends early on a failed check does not leave its date to the next.
struct TransferPage : PageFixture<TF_zhzz> {
    MsgRecorder rec;
    TransferPage() { store::Clock::setToday(Today); }
    ~TransferPage() { store::Clock::setToday(QDate()); }
    // Writes the row with plain SQL instead of the store's insert, so a case can set up rows that
    // a save would refuse, such as amounts far past the limit. The id has to be fetched right
    // after the insert, before another one replaces it.
    qint64 addTransfer(qint64 from, qint64 to, const char* amount, const QDate& day, const QString& note) {
        auto s = t.db().prepare(
            QStringLiteral("INSERT INTO s_zhanghuzz (zh1, zh2, zxmoney, zdate, other) VALUES (:a, :b, :m, :d, :o)"));
        s.bind(":a", from).bind(":b", to).bind(":m", yuan(amount)).bind(":d", day);
        // A null QString is stored as NULL, while an empty but non-null one is stored as empty
        // text. The keyword search treats a NULL note in its own way, so the two must stay apart.
        if (note.isNull())
            s.bindNull(":o");
        else
            s.bind(":o", note);
        s.exec();
        return t.db().lastInsertId();
    }
    ui::DataGrid* grid() { return page->grid(); }
    QString cell(int row, int col) { return grid()->model()->index(row, col).data().toString(); }
    // Reads the note column from top to bottom. The cases give their rows distinct notes, so
    // comparing this list checks in one step which rows are shown and in what order.
    QStringList notes() {
        QStringList list;
        for (int r = 0; r < grid()->rowCount(); ++r)
            list << cell(r, 5);
        return list;
    }
    // Setting the text does not search by itself here; the click on the search button does.
    void searchFor(const QString& keyword) {
        page->searchBar()->keywordEdit()->setText(keyword);
        click(page, "sSpeedButton6");
    }
};

// Gives one line per transfer, such as "2>1 12.50 2024-05-15 电费". An empty note leaves a trailing
// space, which the expected texts contain. The three strings go in with a single arg call, so a
// "%1" inside a note would not be taken for a placeholder.
QString row(const TransferFields& f) {
    return QStringLiteral("%1>%2 %3 %4 %5").arg(f.from).arg(f.to).arg(f.amount.toGrid(), store::dayText(f.day), f.note);
}

// Lists the table in the order of the ids, independent of the page's range and keyword. Each id
// comes from the table itself, so the transfer read for it is there to be dereferenced.
QStringList storedTransfers(TestDb& t) {
    QStringList list;
    auto s = t.db().prepare(QStringLiteral("SELECT id FROM s_zhanghuzz ORDER BY id"));
    while (s.next())
        list << row(*readTransfer(t.db(), s.integer(0)));
    return list;
}

} // namespace

class TestTransferPage : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheLastThirtyDaysNewestFirst() {
        TransferPage p;
        const qint64 a = p.t.addAccount(QStringLiteral("现金"));
        const qint64 b = p.t.addAccount(QStringLiteral("银行卡"));
        // The range covers today and the thirty days before it. 31 days back is 2024-04-14 and
        // falls out, 30 days back is 2024-04-15 and stays, and tomorrow is out again.
        p.addTransfer(a, b, "1", Today.addDays(-31), QStringLiteral("too old"));
        p.addTransfer(a, b, "2", Today.addDays(-30), QStringLiteral("first day"));
        p.addTransfer(b, a, "3.5", Today, QStringLiteral("today"));
        p.addTransfer(a, b, "4", Today.addDays(1), QStringLiteral("tomorrow"));
        p.open();
        QCOMPARE(p.page->searchBar()->start(), QDate(2024, 4, 15));
        QCOMPARE(p.page->searchBar()->end(), Today);
        QCOMPARE(p.page->searchBar()->keywordEdit()->maxLength(), 18);
        QCOMPARE(p.notes(), (QStringList{QStringLiteral("today"), QStringLiteral("first day")}));
        QCOMPARE(p.cell(0, 1), QStringLiteral("2024-05-15"));
        // This transfer went from b to a, so column 2 is the source and column 3 the target. The
        // keyword search joins the names the other way round, target first.
        QCOMPARE(p.cell(0, 2), QStringLiteral("银行卡"));
        QCOMPARE(p.cell(0, 3), QStringLiteral("现金"));
        QCOMPARE(p.cell(0, 4), QStringLiteral("3.50"));
        QCOMPARE(p.grid()->footerText(1), QStringLiteral("合计:"));
        // The footer adds up the listed rows alone: 2 + 3.50 = 5.50, without the 1 and the 4 that
        // are out of range.
        QCOMPARE(p.grid()->footerText(4), QStringLiteral("￥5.50"));
    }

    void emptyListTotalsZero() {
        TransferPage p;
        p.open();
        QCOMPARE(p.grid()->rowCount(), 0);
        QCOMPARE(p.grid()->footerText(4), QStringLiteral("￥0.00"));
        // Edit and delete have no row to work on here and must do nothing, without a message or a
        // question.
        click(p.page, "sSpeedButton4");
        click(p.page, "sSpeedButton5");
        QVERIFY(p.rec.shown.isEmpty());
    }

    // The keyword is looked for in target name + source name + note, joined without separators.
    void keywordSearch() {
        // The cash to card transfer with a note is searched as "银行卡现金买菜 100%".
        TransferPage p;
        const qint64 cash = p.t.addAccount(QStringLiteral("现金"));
        const qint64 card = p.t.addAccount(QStringLiteral("银行卡"));
        const qint64 visa = p.t.addAccount(QStringLiteral("VISA"));
        const QString withNote = QStringLiteral("买菜 100%");
        p.addTransfer(cash, card, "1", Today.addDays(-2), QString()); // NULL note
        p.addTransfer(cash, card, "2", Today, withNote);
        p.addTransfer(visa, visa, "4", Today.addDays(-1), QStringLiteral("visa"));
        p.open();
        // "卡现" is found because it spans the end of the target and the start of the source, while
        // "金银" would need the source first. "银行" occurs in the target name of both cash to card
        // transfers, yet the one with the NULL note is left out; it shows up just when there is no
        // keyword. "%" and "_" are wildcards in SQL LIKE and must match as plain characters, and a
        // quote must not break the query.
        const struct {
            const char* name;
            QString keyword;
            QStringList found;
        } cases[] = {
            {"none", QString(), {withNote, QStringLiteral("visa"), QString()}},
            {"target end + source start", QStringLiteral("卡现"), {withNote}},
            {"source end + target start", QStringLiteral("金银"), {}},
            {"source name + note", QStringLiteral("现金买"), {withNote}},
            {"null note never matches", QStringLiteral("银行"), {withNote}},
            {"percent is literal", QStringLiteral("0%"), {withNote}},
            {"underscore is literal", QStringLiteral("_"), {}},
            {"quote", QStringLiteral("'"), {}},
            {"latin letters ignore case", QStringLiteral("visa"), {QStringLiteral("visa")}},
        };
        // One page serves all the cases, so each search also has to replace the result of the one
        // before.
        for (const auto& c : cases) {
            p.searchFor(c.keyword);
            QVERIFY2(p.notes() == c.found, c.name);
            // The expected total is summed from the rows on show, so the footer has to follow the
            // search and not keep the total of the full list.
            Money total;
            for (int r = 0; r < p.grid()->rowCount(); ++r)
                total += p.grid()->model()->money(r, QStringLiteral("zxmoney"));
            QVERIFY2(p.grid()->footerText(4) == total.toTotal(), c.name);
        }
        QVERIFY(p.rec.shown.isEmpty());
    }

    // The list needs both account names, so the loss of either end is tried on its own.
    void transferWithADeletedAccountIsNotListed_data() {
        QTest::addColumn<bool>("deleteSource");
        QTest::newRow("source deleted") << true;
        QTest::newRow("target deleted") << false;
    }
    void transferWithADeletedAccountIsNotListed() {
        QFETCH(bool, deleteSource);
        TransferPage p;
        const qint64 a = p.t.addAccount(QStringLiteral("现金"));
        const qint64 b = p.t.addAccount(QStringLiteral("银行卡"));
        const qint64 gone = p.t.addAccount(QStringLiteral("旧卡"));
        p.addTransfer(a, b, "1", Today, QStringLiteral("kept"));
        p.addTransfer(deleteSource ? gone : a, deleteSource ? b : gone, "9", Today, QStringLiteral("orphan"));
        // The transfer is entered while the account still exists, then the account is deleted
        // under it.
        accounts::deleteAccount(p.t.db(), gone);
        p.open();
        QCOMPARE(p.notes(), QStringList{QStringLiteral("kept")});
        // The 9 of the hidden transfer must be missing from the total too, or the footer would not
        // agree with the rows above it.
        QCOMPARE(p.grid()->footerText(4), QStringLiteral("￥1.00"));
        // Searching for its very note must not bring it back.
        p.searchFor(QStringLiteral("orphan"));
        QCOMPARE(p.grid()->rowCount(), 0);
    }

    void newDialogStartsOnTodayAndTheFirstAccount() {
        TransferPage p;
        p.t.addAccount(QStringLiteral("现金"));
        p.t.addAccount(QStringLiteral("银行卡"));
        // An empty id makes the dialog record a new transfer; an existing id would make it edit
        // that one.
        Tf_zhzz_dialog d(p.t.db(), QString(), nullptr);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("账户转账"));
        QCOMPARE(d.findChild<ui::DateField*>(QStringLiteral("sDateEdit2"))->day(), Today);
        for (const char* name : {"sDBLookupComboBox1", "sDBLookupComboBox3"}) {
            auto* list = d.findChild<QComboBox*>(QLatin1String(name));
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->itemText(0), QStringLiteral("现金"));
            QCOMPARE(list->currentIndex(), 0);
        }
        // An empty amount is refused with a message and the focus goes to the amount field, so the
        // user can type at once. The dialog stays usable for the second attempt below.
        d.findChild<ui::AmountField*>()->clear();
        click(&d, "sSpeedButton4");
        QCOMPARE(p.rec.shown, QStringList{QStringLiteral("请输入金额！")});
        QCOMPARE(d.focusWidget()->objectName(), QStringLiteral("sCalcEdit1"));
        d.findChild<ui::AmountField*>()->setText(QStringLiteral("0"));
        click(&d, "sSpeedButton4"); // an amount of 0 is accepted
        // Both account lists start on the first account and nothing here changes them, so the
        // saved transfer goes from account 1 to itself.
        QCOMPARE(storedTransfers(p.t), QStringList{QStringLiteral("1>1 0.00 2024-05-15 ")});
    }

    // With no account to choose, the save has to stop at a message that tells the user to add one.
    // The dialog stays open and no row is written.
    void withoutAccountsTheSaveIsRefused() {
        TransferPage p;
        Tf_zhzz_dialog d(p.t.db(), QString(), nullptr);
        d.show();
        d.findChild<ui::AmountField*>()->setText(QStringLiteral("5"));
        click(&d, "sSpeedButton4");
        QCOMPARE(p.rec.shown.size(), 1);
        QVERIFY(p.rec.shown[0].contains(QStringLiteral("添加账户")));
        QVERIFY(d.isVisible());
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghuzz")), 0);
    }

    // "保存并继续添加" twice: after each save the dialog records a new transfer with the same date
    // and accounts, an empty note and the amount 0.
    void saveAndContinueTwice_data() {
        // The first save of an edit overwrites the old row and keeps its date, so two rows remain
        // in the end. Starting from a new transfer leaves the old row alone and ends with three.
        // The second save adds a row in both cases.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("new") << false
                             << QStringList{QStringLiteral("1>1 9.99 2024-01-01 old"),
                                            QStringLiteral("2>1 12.50 2024-05-15 电费"),
                                            QStringLiteral("2>1 3.00 2024-05-15 ")};
        QTest::newRow("edit") << true
                              << QStringList{QStringLiteral("2>1 12.50 2024-01-01 电费"),
                                             QStringLiteral("2>1 3.00 2024-01-01 ")};
    }
    void saveAndContinueTwice() {
        QFETCH(bool, editing);
        QFETCH(QStringList, stored);
        TransferPage p;
        const qint64 a = p.t.addAccount(QStringLiteral("现金"));
        const qint64 b = p.t.addAccount(QStringLiteral("银行卡"));
        const qint64 old = p.addTransfer(a, a, "9.99", QDate(2024, 1, 1), QStringLiteral("old"));
        p.open();
        // The old transfer of 2024-01-01 lies outside the default thirty days. The range is
        // widened and searched again so that the row is listed and the edit button has something
        // to open.
        p.page->searchBar()->setRange(QDate(2023, 1, 1), Today);
        click(p.page, "sSpeedButton6");
        QCOMPARE(p.grid()->rowCount(), 1);
        // The first function opens the dialog by clicking on the page, the second works on the
        // dialog that appears. Buttons of page and dialog share object names: sSpeedButton2 is
        // "new" on the page but "save and continue" in the dialog.
        driveDialog<Tf_zhzz_dialog>(
            p.page, [&] { click(p.page, editing ? "sSpeedButton4" : "sSpeedButton2"); },
            [&](Tf_zhzz_dialog* d) {
                QCOMPARE(d->editingTransferId(), editing ? QString::number(old) : QString());
                auto* from = d->findChild<QComboBox*>(QStringLiteral("sDBLookupComboBox1"));
                auto* amount = d->findChild<ui::AmountField*>();
                auto* note = d->findChild<QLineEdit*>(QStringLiteral("sEdit2"));
                if (editing) {
                    QCOMPARE(d->findChild<ui::DateField*>()->day(), QDate(2024, 1, 1));
                    QCOMPARE(amount->text(), QStringLiteral("9.99"));
                    QCOMPARE(note->text(), QStringLiteral("old"));
                }
                // The list items carry the account id as their data, so the account is picked by
                // id and not by its position or name.
                from->setCurrentIndex(from->findData(b));
                amount->setText(QStringLiteral("12.5"));
                note->setText(QStringLiteral("电费"));
                click(d, "sSpeedButton2");
                // The id must be empty after the first save. If it stayed, the second save would
                // overwrite the transfer just edited instead of adding one.
                QCOMPARE(d->editingTransferId(), QString());
                QCOMPARE(note->text(), QString());
                QCOMPARE(amount->text(), QStringLiteral("0"));
                QCOMPARE(from->currentData().toLongLong(), b);
                amount->setText(QStringLiteral("3"));
                // This button saves and closes, unlike the one used for the first save.
                click(d, "sSpeedButton4");
                QVERIFY(!d->isVisible());
            });
        // One message for each of the two saves, and nothing else.
        QCOMPARE(p.rec.shown, (QStringList{QStringLiteral("保存成功！"), QStringLiteral("保存成功！")}));
        QCOMPARE(storedTransfers(p.t), stored);
        QCOMPARE(p.grid()->rowCount(), stored.size()); // searched again after the dialog closed
    }

    // Texts set past the key filter (as assistive technology can) are checked again at save time.
    void amountsAreCheckedAgainAtSave_data() {
        // The second column is a piece of the expected message, so each text has to be refused for
        // its own reason. 100000000 is just past the largest amount, 99999999.99, and "1e9" must
        // not be read as a number although many parsers accept it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");
        QTest::newRow("negative") << "-5" << "负数";
        QTest::newRow("four decimals") << "1.23456" << "两位小数";
        QTest::newRow("past the largest") << "100000000" << "99999999.99";
        QTest::newRow("exponent") << "1e9" << "数字";
    }
    void amountsAreCheckedAgainAtSave() {
        QFETCH(QString, text);
        QFETCH(QString, why);
        TransferPage p;
        p.t.addAccount(QStringLiteral("现金"));
        Tf_zhzz_dialog d(p.t.db(), QString(), nullptr);
        d.show();
        auto* amount = d.findChild<ui::AmountField*>();
        amount->setText(text);
        click(&d, "sSpeedButton4");
        QCOMPARE(p.rec.shown.size(), 1);
        QVERIFY2(p.rec.last().contains(why), qPrintable(p.rec.last()));
        QVERIFY(d.isVisible());
        // The refused text stays in the field as typed, so the user can correct it.
        QCOMPARE(amount->text(), text);
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghuzz")), 0);
    }

    // Rows stored before amounts were limited may no longer sum in 64 bits: the page still lists
    // them with its total refused, and they can be deleted; a new save that would break a total
    // is refused.
    void rowsPastTheRangeStayListedAndDeletable() {
        TransferPage p;
        const qint64 a = p.t.addAccount(QStringLiteral("现金"));
        // A single amount of this size can still be summed, as the footer shows once one row is
        // deleted; two together cannot. They are written by SQL because the dialog would not take
        // them.
        p.addTransfer(a, a, "900000000000000", Today, QStringLiteral("大1"));
        p.addTransfer(a, a, "900000000000000", Today, QStringLiteral("大2"));
        p.open();
        QVERIFY(p.rec.shown.isEmpty());
        QCOMPARE(p.grid()->rowCount(), 2);
        QCOMPARE(p.grid()->footerText(4), QStringLiteral("超出范围"));

        // The amount 1 is valid by itself. It is refused because the totals it would be added to
        // are already out of range, and the row count stays at 2.
        Tf_zhzz_dialog d(p.t.db(), QString(), nullptr);
        d.findChild<ui::AmountField*>()->setText(QStringLiteral("1"));
        click(&d, "sSpeedButton4");
        QCOMPARE(p.rec.shown.size(), 1);
        QVERIFY2(p.rec.last().contains(QStringLiteral("金额合计太大")), qPrintable(p.rec.last()));
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghuzz")), 2);

        // The answer is queued before the click, since the recorder has to reply to the question
        // while the click is still being handled.
        p.rec.answers << true;
        click(p.page, "sSpeedButton5");
        QCOMPARE(p.grid()->rowCount(), 1);
        QCOMPARE(p.grid()->footerText(4), QStringLiteral("￥900000000000000.00"));
    }

    void deleteAsksFirst() {
        TransferPage p;
        const qint64 a = p.t.addAccount(QStringLiteral("现金"));
        p.addTransfer(a, a, "1", Today, QStringLiteral("x"));
        p.open();
        // Answers are used up in order: the first click is declined and the row stays, the second
        // is confirmed and removes it.
        p.rec.answers << false << true;
        click(p.page, "sSpeedButton5");
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghuzz")), 1);
        click(p.page, "sSpeedButton5");
        QCOMPARE(p.t.count(QStringLiteral("s_zhanghuzz")), 0);
        QCOMPARE(p.grid()->rowCount(), 0);
        QCOMPARE(p.rec.captions.last(), QStringLiteral("栎栎理财软件删除提醒"));
    }
};

QTEST_MAIN(TestTransferPage)
#include "test_transferpage.moc"
