/*
 * Turns the book into tables: each Table pairs a sheet's columns with the SELECT that fills them,
 * and tablesOf lists the ones a BookPart stands for. exportBook hands that list to a RowReader,
 * whose thread runs the queries in order and queues the rows in batches, while the calling thread
 * takes the batches out and writes them. The sink is used by the calling thread alone. An error on
 * the reading thread travels through the same queue and is thrown again by exportBook.
 */
#include "bookexport.h"

#include "tablesink.h"

#include "store/database.h"
#include "store/entrykind.h"
#include "store/recalc.h"
#include "ui/entrykindtext.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace exchange {

namespace {

// The SELECT list must match columns in number and order, because rowOf reads result column c as
// the type of columns[c].
struct Table {
    QString sheet;
    QList<ExportColumn> columns;
    QString sql; // may use :from and :to
};

ExportColumn text(const char* t, int w = 14) {
    return {QString::fromUtf8(t), CellType::Text, w};
}
ExportColumn money(const char* t) {
    return {QString::fromUtf8(t), CellType::Money, 12};
}
ExportColumn day(const char* t) {
    return {QString::fromUtf8(t), CellType::Day, 12};
}

// The view's name is put in with arg because an SQL parameter can stand for a value but not for a
// table name.
Table entries(store::EntryKind kind) {
    const store::EntryKindInfo& k = store::infoOf(kind);
    const ui::EntryKindText& t = ui::textOf(kind);
    return {
        QString::fromUtf8(t.caption),
        {day("日期"), text("大类"), text("小类"), money("金额"), text(t.memberCaption), text("账户"), text("备注", 40)},
        QStringLiteral("SELECT s_date, dlname, f_name, s_jine, s_name, z_name, s_other FROM %1 "
                       "WHERE s_date BETWEEN :from AND :to ORDER BY s_date, id")
            .arg(QLatin1String(k.view))};
}

// s_zhanghu is joined twice, once for each side. LEFT JOIN keeps a transfer whose account row is
// gone; that name becomes an empty cell.
Table transfers() {
    return {QStringLiteral("转账"),
            {day("日期"), money("金额"), text("转出账户"), text("转入账户"), text("备注", 40)},
            QStringLiteral("SELECT t.zdate, t.zxmoney, a.z_name, b.z_name, t.other FROM s_zhanghuzz t "
                           "LEFT JOIN s_zhanghu a ON a.id = t.zh1 LEFT JOIN s_zhanghu b ON b.id = t.zh2 "
                           "WHERE t.zdate BETWEEN :from AND :to ORDER BY t.zdate, t.id")};
}

Table loans(bool lent) {
    return {
        lent ? QStringLiteral("借出") : QStringLiteral("借入"),
        {day("借款日期"), text("账户"), money("借款金额"), money("还款金额"), money("剩余金额"), day("预还款日期"),
         text(lent ? "借给谁" : "向谁借"), text(lent ? "放款人" : "借款人"), text("备注", 40)},
        QStringLiteral("SELECT j.j_date, a.z_name, j.j_chuMoney, j.j_ruMoney, j.j_yuMoney, j.j_shoudate, j.j_jiege, "
                       "u.s_name, j.j_other FROM %1 j LEFT JOIN s_zhanghu a ON a.id = j.z_id "
                       "LEFT JOIN s_user u ON u.id = j.j_jiekuanren "
                       "WHERE j.j_date BETWEEN :from AND :to ORDER BY j.j_date, j.id")
            .arg(lent ? QLatin1String("s_jie_c") : QLatin1String("s_jie_r"))};
}

// The other party's name is stored with the loan, not the repayment, so the loan table is joined
// too. Both table names must be of the same direction, or ids would match unrelated loans.
Table repayments(bool lent) {
    return {lent ? QStringLiteral("借出还款") : QStringLiteral("借入还款"),
            {day("还款日期"), text(lent ? "借给谁" : "向谁借"), money("还款金额"), text("还款人"), text("账户"),
             text("备注", 40)},
            QStringLiteral("SELECT h.h_date, j.j_jiege, h.h_jine, h.h_name, a.z_name, h.h_other FROM %1 h "
                           "LEFT JOIN %2 j ON j.id = h.h_jid LEFT JOIN s_zhanghu a ON a.id = h.h_zid "
                           "WHERE h.h_date BETWEEN :from AND :to ORDER BY h.h_date, h.id")
                .arg(lent ? QLatin1String("s_jie_c_h") : QLatin1String("s_jie_r_h"),
                     lent ? QLatin1String("s_jie_c") : QLatin1String("s_jie_r"))};
}

Table accounts() {
    return {QStringLiteral("账户"),
            {text("账户名称"), money("初始金额"), money("收入"), money("支出"), money("借款"), money("还款"),
             money("转账"), money("余额"), text("备注", 30)},
            QStringLiteral("SELECT z_name, z_zero, z_shouru, z_zhichu, z_jie, z_huan, z_zhuangzhang, z_yue, z_other "
                           "FROM s_zhanghu ORDER BY id")};
}

// The inner JOIN leaves out a budget whose category row is gone, unlike the LEFT JOINs above.
Table budgets() {
    return {QStringLiteral("预算"),
            {text("大类名称"), money("预算消费金额")},
            QStringLiteral("SELECT c.f_name, y.y_money FROM s_yushuan y JOIN s_fl_z c ON c.id = y.f_id ORDER BY c.id")};
}

// A plan is written when its period overlaps the range, not just when it lies inside it. For a
// range of 2024-04-01 to 2024-04-30, a plan from 2024-03-20 to 2024-04-10 is kept: it ends after
// the range begins and starts before the range ends.
Table plans(store::EntryKind kind) {
    const store::EntryKindInfo& k = store::infoOf(kind);
    return {QString::fromUtf8(ui::textOf(kind).plansCaption),
            {text("计划名称", 20), day("开始时间"), day("结束时间"), money("计划金额"), text("备注", 30)},
            QStringLiteral("SELECT j_name, j_sdate, j_edate, j_jine, j_other FROM %1 "
                           "WHERE j_edate >= :from AND j_sdate <= :to ORDER BY j_sdate, id")
                .arg(QLatin1String(k.plans))};
}

QList<Table> tablesOf(BookPart part) {
    switch (part) {
    case BookPart::Entries:
        return {entries(store::EntryKind::Income), entries(store::EntryKind::Expense)};
    case BookPart::Transfers:
        return {transfers()};
    case BookPart::Loans:
        return {loans(true), loans(false), repayments(true), repayments(false)};
    case BookPart::Accounts:
        return {accounts()};
    case BookPart::Budgets:
        return {budgets()};
    case BookPart::Plans:
        return {plans(store::EntryKind::Income), plans(store::EntryKind::Expense)};
    // All leaves the switch and is put together below from the single parts; it must stay out of
    // that list, or the call would recurse forever.
    case BookPart::All:
        break;
    }
    QList<Table> all;
    for (BookPart p : {BookPart::Entries, BookPart::Transfers, BookPart::Loans, BookPart::Accounts, BookPart::Budgets,
                       BookPart::Plans})
        all += tablesOf(p);
    return all;
}

// The order must be that of BookPart, since bookPartFromName casts the index found here: "loans"
// is at 2, which is BookPart::Loans.
const char* const PartNames[] = {"entries", "transfers", "loans", "accounts", "budgets", "plans", "all"};

} // namespace

QStringList bookPartNames() {
    QStringList names;
    for (const char* n : PartNames)
        names << QLatin1String(n);
    return names;
}

std::optional<BookPart> bookPartFromName(const QString& name) {
    const int i = bookPartNames().indexOf(name.toLower());
    if (i < 0)
        return std::nullopt;
    return static_cast<BookPart>(i);
}

namespace {

// The rows of the tables, read on a second thread while the calling thread writes them out: the
// engine stepping through the joined rows and the writer formatting and compressing them each have
// a processor to themselves. The reader runs at most a few batches ahead, so memory stays flat.
// It reads through a connection of its own, in one read transaction, so that every table comes
// from the same state of the book while the caller's connection stays free for its own thread.
class RowReader {
public:
    // One table's rows in order; every table begins with a batch of its own, empty when it has no rows.
    struct Batch {
        int table = -1; // -1: the reader is done
        QList<QList<Cell>> rows;
        std::exception_ptr error; // what stopped the reader, with table -1
    };

    // The thread keeps references to db and tables, so both must outlive the reader; range is
    // copied into the lambda.
    RowReader(store::Database& db, const QList<Table>& tables, const DayRange& range)
        : thread_([this, &db, &tables, range] { read(db, tables, range); }) {}
    // Also runs when the writer leaves by an exception. The flag wakes a put that waits for room,
    // and the lock is released before join because put needs it to return. A reader in the middle
    // of a batch notices the flag at its next put.
    ~RowReader() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // Must not be called again after a batch with table -1: nothing follows it, so the wait would
    // never end.
    Batch next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty(); });
        Batch b = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        return b;
    }

private:
    static constexpr int BatchRows = 2048;
    static constexpr size_t QueuedBatches = 4;

    // False once the writer has gone: the reader stops.
    bool put(Batch&& b) {
        std::unique_lock lock(mutex_);
        // With 4 batches of 2048 rows, at most 8192 rows wait in the queue; the reader then sleeps
        // until next takes a batch out or the destructor sets stopped_.
        changed_.wait(lock, [this] { return stopped_ || queue_.size() < QueuedBatches; });
        if (stopped_)
            return false;
        queue_.push_back(std::move(b));
        changed_.notify_all();
        return true;
    }

    // Runs on the second thread. Exceptions are caught here because one that left the thread's
    // function would terminate the program.
    void read(store::Database& db, const QList<Table>& tables, const DayRange& range) {
        Batch end;
        try {
            // An open end becomes the lowest or highest day, so the same SQL serves limited and
            // unlimited ranges. The bounds are compared as ISO text, whose alphabetical order is
            // also the order of the days.
            const QString from = range.from.isValid() ? range.from.toString(Qt::ISODate) : QStringLiteral("0000-01-01");
            const QString to = range.to.isValid() ? range.to.toString(Qt::ISODate) : QStringLiteral("9999-12-31");
            const std::unique_ptr<store::Database> own = db.openReader();
            own->execScript(QStringLiteral("BEGIN"));
            for (int i = 0; i < tables.size(); ++i) {
                const Table& t = tables[i];
                if (!put({i, {}, {}}))
                    return;
                auto s = own->prepare(t.sql);
                // The account and budget queries have no range parameters to bind.
                if (t.sql.contains(QLatin1String(":from")))
                    s.bind(":from", from).bind(":to", to);
                Batch batch{i, {}, {}};
                batch.rows.reserve(BatchRows);
                while (s.next()) {
                    batch.rows << rowOf(s, t.columns);
                    if (batch.rows.size() == BatchRows) {
                        if (!put(std::move(batch)))
                            return;
                        batch = Batch{i, {}, {}};
                        batch.rows.reserve(BatchRows);
                    }
                }
                // The remainder is sent only when it has rows. A table of 4096 rows fills two
                // batches exactly and leaves an empty one, which exportBook would take for the
                // start of another sheet.
                if (!batch.rows.isEmpty() && !put(std::move(batch)))
                    return;
            }
        } catch (...) {
            end.error = std::current_exception();
        }
        // Sent after success and failure alike, so that next is not left waiting. If the writer
        // has gone, put drops it.
        put(std::move(end));
    }

    static QList<Cell> rowOf(store::Statement& s, const QList<ExportColumn>& columns) {
        QList<Cell> cells;
        cells.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            if (s.isNull(c)) {
                cells << Cell::empty();
                continue;
            }
            switch (columns[c].type) {
            case CellType::Money:
                cells << Cell::ofMoney(s.money(c));
                break;
            case CellType::Day: {
                const QDate d = s.day(c);
                // A value that does not read as a date is written as its stored text, so it is not
                // lost from the export.
                cells << (d.isValid() ? Cell::ofDay(d) : Cell::ofUtf8(s.utf8(c)));
                break;
            }
            case CellType::Integer:
                cells << Cell::ofInteger(s.integer(c));
                break;
            case CellType::Text:
                cells << Cell::ofUtf8(s.utf8(c));
                break;
            }
        }
        return cells;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    bool stopped_ = false;
    std::thread thread_; // last: started once the rest is in place
};

} // namespace

qint64 exportBook(store::Database& db, BookPart part, const DayRange& range, TableSink& sink,
                  const Progress& progress) {
    // Done before the reader starts, because its transaction would otherwise hold on to the
    // balances from before the recalculation.
    if (part == BookPart::Accounts || part == BookPart::All)
        store::RecalcAccountBalances(db);
    // Declared before reader, so it is destroyed after the reader's thread has been joined.
    const QList<Table> tables = tablesOf(part);
    qint64 rows = 0;
    RowReader reader(db, tables, range);
    for (;;) {
        RowReader::Batch b = reader.next();
        if (b.table < 0) {
            if (b.error)
                std::rethrow_exception(b.error);
            return rows;
        }
        // Only the batch that opens a table is empty, so this starts each sheet once, and a table
        // without rows still gets its headings.
        if (b.rows.isEmpty()) {
            sink.beginSheet(tables[b.table].sheet, tables[b.table].columns);
            continue;
        }
        for (const QList<Cell>& cells : std::as_const(b.rows)) {
            sink.addRow(cells);
            // Progress is told at 5000, 10000 and so on, so an export of fewer than 5000 rows does
            // not ask whether to stop.
            if (++rows % 5000 == 0 && progress && !progress(rows, 0))
                throw ExportCancelled();
        }
    }
}

} // namespace exchange
