/*
 * Stores recurring templates in x_zhouqi and works out which of their occurrences are due. z_done
 * counts the occurrences handled or passed over, and so is also the index of the next one; z_next
 * holds that one's day, or NULL once the rule has ended, so that due templates are found by a
 * plain comparison. Both are written through bindNext, which keeps them in step. dueOccurrences
 * lists what is open; recordOccurrence or skipOccurrence then settles one occurrence through
 * markHandled.
 */
#include "templatestore.h"

#include "store/amountlimit.h"
#include "store/day.h"


#include <algorithm>
#include <tuple>

namespace recurring {

namespace {
// IF NOT EXISTS lets the script run again after it stopped halfway. z_rule holds the text from
// describe, so it has to be rewritten whenever the rule changes.
const char* const Schema =
    "CREATE TABLE IF NOT EXISTS x_zhouqi ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " z_kind INTEGER NOT NULL,"
    " f_fenleiid INTEGER NOT NULL DEFAULT 0,"
    " s_userid INTEGER NOT NULL DEFAULT 0,"
    " s_zhanghuid INTEGER NOT NULL DEFAULT 0,"
    " s_zhanghuid2 INTEGER NOT NULL DEFAULT 0,"
    " z_jine INTEGER NOT NULL,"
    " z_other TEXT CHECK (length(z_other) <= 255),"
    " z_unit INTEGER NOT NULL,"
    " z_every INTEGER NOT NULL CHECK (z_every BETWEEN 1 AND 999),"
    " z_first TEXT NOT NULL,"
    " z_last TEXT,"
    " z_times INTEGER,"
    " z_rule TEXT,"
    " z_paused INTEGER NOT NULL DEFAULT 0,"
    " z_done INTEGER NOT NULL DEFAULT 0,"
    " z_next TEXT);"
    "CREATE INDEX IF NOT EXISTS x_zhouqi_next ON x_zhouqi (z_next);"
    "CREATE TABLE IF NOT EXISTS x_tixing (t_key TEXT PRIMARY KEY, t_state TEXT);";

// The columns every read of a template selects, in this order: read by position, since the due
// check reads every template at each login.
const char* const TemplateColumns = "z.id, z.z_kind, z.f_fenleiid, z.s_userid, z.s_zhanghuid, z.s_zhanghuid2, z.z_jine, "
                                    "z.z_other, z.z_unit, z.z_every, z.z_first, z.z_last, z.z_times, z.z_paused, z.z_done";
// These are positions in TemplateColumns, so both must change together. Extra is the first index
// after them, 15, where a caller's additional expression lands.
enum Column { Id, KindCol, Category, Member, Account, Account2, Amount, Note, UnitCol, Every, First, Last, Times, Paused, Done, Extra };

// SELECT <the columns> [, extra] FROM x_zhouqi z <rest>
store::Statement selectTemplates(store::Database& db, const QString& rest, const QString& extra = QString()) {
    return db.prepare(QStringLiteral("SELECT %1%2 FROM x_zhouqi z %3")
                          .arg(QLatin1String(TemplateColumns), extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, rest));
}

Rule ruleOf(store::Statement& s) {
    Rule r;
    // Keeps a stored number outside the enum usable: 7 is read as 3, Year.
    r.unit = Unit(std::clamp<qint64>(s.integer(UnitCol), 0, 3));
    r.every = int(s.integer(Every));
    r.first = s.day(First);
    r.lastDay = s.day(Last);
    // NULL must stay without a value: a count of 0 would end the rule before its first occurrence.
    if (!s.isNull(Times))
        r.times = int(s.integer(Times));
    return r;
}

Fields fieldsOf(store::Statement& s) {
    return Fields{Kind(std::clamp<qint64>(s.integer(KindCol), 0, 2)),
                  s.integer(Category),
                  s.integer(Member),
                  s.integer(Account),
                  s.integer(Account2),
                  s.money(Amount),
                  s.text(Note)};
}

// Binds what the insert and the update share. The caller adds :done and :next through bindNext,
// plus :paused or :id.
void bindTemplate(store::Statement& s, const Template& t) {
    const Fields& f = t.fields;
    const bool transfer = f.kind == Kind::Transfer;
    s.bind(":kind", int(f.kind))
        .bind(":cat", transfer ? 0 : f.categoryId)
        .bind(":user", transfer ? 0 : f.memberId)
        .bind(":acc", f.accountId)
        .bind(":acc2", transfer ? f.toAccountId : 0)
        .bind(":amount", f.amount)
        .bind(":note", f.note)
        .bind(":unit", int(t.rule.unit))
        .bind(":every", t.rule.every)
        .bind(":first", t.rule.first)
        .bind(":rule", describe(t.rule));
    if (t.rule.lastDay.isValid())
        s.bind(":last", t.rule.lastDay);
    else
        s.bindNull(":last");
    if (t.rule.times)
        s.bind(":times", *t.rule.times);
    else
        s.bindNull(":times");
}

// `done` is also the index of the next occurrence. With 12 times and done 12, occurrence gives no
// day and z_next becomes NULL, which the list shows as ended.
void bindNext(store::Statement& s, const Rule& rule, qint64 done) {
    const QDate next = occurrence(rule, done);
    s.bind(":done", done);
    if (next.isValid())
        s.bind(":next", next);
    else
        s.bindNull(":next");
}

// Marks occurrence `index` handled, unless something handled it first.
void markHandled(store::Database& db, const Occurrence& o) {
    auto rule = selectTemplates(db, QStringLiteral("WHERE z.id = :id"));
    rule.bind(":id", o.templateId);
    if (!rule.next())
        throw store::DbError(QStringLiteral("该周期账目已被删除。"));
    const Rule r = ruleOf(rule);
    // The row changes only while z_done equals this index. A second attempt finds z_done one
    // higher and changes nothing, and so does an occurrence taken out of order: with z_done 3,
    // index 4 is refused.
    auto s = db.prepare(QStringLiteral("UPDATE x_zhouqi SET z_done = :done, z_next = :next "
                                       "WHERE id = :id AND z_done = :was AND z_paused = 0"));
    bindNext(s, r, o.index + 1);
    s.bind(":id", o.templateId).bind(":was", o.index);
    s.exec();
    if (db.changes() == 0)
        throw store::DbError(QStringLiteral("这笔周期账目已经处理过，或者它的周期账目已暂停或修改。"));
}

// What the occurrence writes, in words: "支出 · 房租 · 工资卡 · 张三 · 备注".
const char* const DescriptionSql =
    "CASE z.z_kind WHEN 2 THEN '转账 · ' || IFNULL((SELECT z_name FROM s_zhanghu WHERE id = z.s_zhanghuid), '?')"
    " || ' → ' || IFNULL((SELECT z_name FROM s_zhanghu WHERE id = z.s_zhanghuid2), '?')"
    " ELSE (CASE z.z_kind WHEN 0 THEN '收入 · ' || IFNULL((SELECT f_name FROM s_fl_s WHERE id = z.f_fenleiid), '?')"
    " ELSE '支出 · ' || IFNULL((SELECT f_name FROM s_fl_z WHERE id = z.f_fenleiid), '?') END)"
    " || ' · ' || IFNULL((SELECT z_name FROM s_zhanghu WHERE id = z.s_zhanghuid), '?')"
    " || ' · ' || IFNULL((SELECT s_name FROM s_user WHERE id = z.s_userid), '?') END"
    " || CASE WHEN IFNULL(z.z_other, '') = '' THEN '' ELSE ' · ' || z.z_other END";
} // namespace

// x_tixing stands for both tables, since the schema script creates it last.
bool tablesExist(store::Database& db) {
    return db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'x_tixing'")).next();
}

bool ensureTables(store::Database& db) {
    if (tablesExist(db))
        return true;
    if (db.isReadOnly())
        return false;
    // no transaction of its own, so that it can run inside the caller's; the table checked above
    // is created last
    db.execScript(QString::fromLatin1(Schema));
    return true;
}

Template monthlyExpenseDraft(store::Money amount, int months, const QString& note, const QDate& today) {
    Template t;
    t.fields.kind = Kind::Expense;
    t.fields.amount = amount;
    t.fields.note = note;
    t.rule.unit = Unit::Month;
    t.rule.every = 1;
    // The first day is a month from today: on 10 March with 6 months the days run from 10 April to
    // 10 September.
    t.rule.first = today.addMonths(1);
    t.rule.times = months;
    return t;
}

qint64 insertTemplate(store::Database& db, const Template& t, const QDate& today) {
    ensureTables(db);
    auto s = db.prepare(QStringLiteral(
        "INSERT INTO x_zhouqi (z_kind, f_fenleiid, s_userid, s_zhanghuid, s_zhanghuid2, z_jine, z_other, z_unit, "
        "z_every, z_first, z_last, z_times, z_rule, z_paused, z_done, z_next) VALUES (:kind, :cat, :user, :acc, :acc2, "
        ":amount, :note, :unit, :every, :first, :last, :times, :rule, :paused, :done, :next)"));
    bindTemplate(s, t);
    s.bind(":paused", t.paused ? 1 : 0);
    // Occurrences before today count as done. Monthly from 1 January, saved on 10 March, starts
    // with z_done 3 and z_next 1 April; one that falls on the day of saving is still offered.
    bindNext(s, t.rule, firstIndexFrom(t.rule, today));
    s.exec();
    return db.lastInsertId();
}

void updateTemplate(store::Database& db, const Template& t, const QDate& today) {
    ensureTables(db);
    auto old = selectTemplates(db, QStringLiteral("WHERE z.id = :id"));
    old.bind(":id", t.id);
    if (!old.next())
        throw store::DbError(QStringLiteral("该周期账目已不存在，无法保存修改。"));
    // everything up to the last handled occurrence stays handled; with none handled, nothing
    // before today is offered, as for a new template
    const Rule was = ruleOf(old);
    const qint64 done = old.integer(Done);
    // An index of the old rule means nothing in the new one, so progress is carried over as a day.
    // With 3 handled, monthly from 15 January, this is 16 March; a new monthly rule from 1 January
    // then continues at index 3, 1 April.
    const QDate handledBefore = done > 0 ? occurrence(was, done - 1).addDays(1) : qMin(was.first, today);
    // z_paused is left out, so an edit does not resume a paused template.
    auto s = db.prepare(QStringLiteral(
        "UPDATE x_zhouqi SET z_kind = :kind, f_fenleiid = :cat, s_userid = :user, s_zhanghuid = :acc, "
        "s_zhanghuid2 = :acc2, z_jine = :amount, z_other = :note, z_unit = :unit, z_every = :every, z_first = :first, "
        "z_last = :last, z_times = :times, z_rule = :rule, z_done = :done, z_next = :next WHERE id = :id"));
    bindTemplate(s, t);
    bindNext(s, t.rule, firstIndexFrom(t.rule, handledBefore));
    s.bind(":id", t.id);
    s.exec();
}

std::optional<Template> loadTemplate(store::Database& db, qint64 id) {
    if (!tablesExist(db))
        return std::nullopt;
    auto s = selectTemplates(db, QStringLiteral("WHERE z.id = :id"));
    s.bind(":id", id);
    if (!s.next())
        return std::nullopt;
    return Template{id, fieldsOf(s), ruleOf(s), s.integer(Paused) != 0};
}

void setPaused(store::Database& db, qint64 id, bool paused, const QDate& today) {
    const auto t = loadTemplate(db, id);
    if (!t)
        throw store::DbError(QStringLiteral("该周期账目已不存在。"));
    auto s = db.prepare(QStringLiteral("UPDATE x_zhouqi SET z_paused = :paused, z_done = MAX(z_done, :done), "
                                       "z_next = :next WHERE id = :id"));
    // the next day stays where it was while paused; resuming moves it past the pause
    auto done = db.prepare(QStringLiteral("SELECT z_done FROM x_zhouqi WHERE id = :id"));
    done.bind(":id", id).next();
    // Monthly from 1 January with 2 handled, resumed on 15 May: max(2, 5) = 5, so 1 June is next
    // and 1 March to 1 May are passed over.
    const qint64 from = paused ? done.integer(0) : qMax(done.integer(0), firstIndexFrom(t->rule, today));
    bindNext(s, t->rule, from);
    s.bind(":paused", paused ? 1 : 0).bind(":id", id);
    s.exec();
}

void deleteTemplate(store::Database& db, qint64 id) {
    ensureTables(db);
    db.prepare(QStringLiteral("DELETE FROM x_zhouqi WHERE id = :id")).bind(":id", id).exec();
}

// Feeds the page's grid, so the aliases are its column keys. Names come from subqueries and not
// joins, so a template whose account or category is gone is still listed. Ended templates sort
// last through z_next IS NULL.
store::Statement templateList(store::Database& db) {
    ensureTables(db);
    return db.prepare(QStringLiteral(
        "SELECT z.id, CASE z.z_kind WHEN 0 THEN '收入' WHEN 1 THEN '支出' ELSE '转账' END AS z_kindname, "
        "CASE z.z_kind WHEN 0 THEN (SELECT f_name FROM s_fl_s WHERE id = z.f_fenleiid) "
        "WHEN 1 THEN (SELECT f_name FROM s_fl_z WHERE id = z.f_fenleiid) "
        "ELSE IFNULL((SELECT z_name FROM s_zhanghu WHERE id = z.s_zhanghuid), '?') || ' → ' || "
        "IFNULL((SELECT z_name FROM s_zhanghu WHERE id = z.s_zhanghuid2), '?') END AS f_name, "
        "z.z_jine, z.z_rule, "
        "CASE WHEN z.z_paused <> 0 THEN '已暂停' WHEN z.z_next IS NULL THEN '已结束' ELSE z.z_next END AS z_nextshown, "
        "(SELECT s_name FROM s_user WHERE id = z.s_userid) AS s_name, "
        "CASE WHEN z.z_kind = 2 THEN '' ELSE (SELECT z_name FROM s_zhanghu WHERE id = z.s_zhanghuid) END AS z_name, "
        "z.z_other, z.z_paused FROM x_zhouqi z ORDER BY z.z_next IS NULL, z.z_next, z.id"));
}

QList<Occurrence> dueOccurrences(store::Database& db, const QDate& today) {
    QList<Occurrence> due;
    if (!tablesExist(db)) // no template was ever made: nothing to create at login
        return due;
    // An ended template drops out by itself, as NULL <= :today is not true.
    auto s = selectTemplates(db, QStringLiteral("WHERE z.z_next <= :today AND z.z_paused = 0"),
                             QString::fromUtf8(DescriptionSql)); // the description follows the columns
    s.bind(":today", today);
    while (s.next()) {
        const Fields f = fieldsOf(s);
        const qint64 id = s.integer(Id);
        const QString description = s.text(Extra);
        // z_next only says that something is due; this finds how much. Monthly from 1 January with
        // z_done 2, on 15 May: indexes 2, 3 and 4, which are 1 March, 1 April and 1 May.
        for (const Due& d : dueUntil(ruleOf(s), s.integer(Done), today))
            due.append({id, d.index, d.day, f, description});
    }
    // Oldest first across templates; within one template the index rises with the day, which is
    // the order markHandled accepts.
    std::sort(due.begin(), due.end(), [](const Occurrence& a, const Occurrence& b) {
        return std::tie(a.day, a.templateId, a.index) < std::tie(b.day, b.templateId, b.index);
    });
    return due;
}

void recordOccurrence(store::Database& db, const Occurrence& o, store::Money amount, const Writer& write) {
    store::checkRoomForAmount(db, amount);
    // The copy carries the amount given for this occurrence; the template keeps its own.
    Occurrence written = o;
    written.fields.amount = amount;
    store::Transaction t(db);
    write(db, written);
    // Shares the transaction with the entry just written: if the occurrence was already handled
    // this throws, and the commit is not reached.
    markHandled(db, o);
    t.commit();
}

// Moves the template on without writing an entry, under the same z_done check as recording.
void skipOccurrence(store::Database& db, const Occurrence& o) {
    store::Transaction t(db);
    markHandled(db, o);
    t.commit();
}

} // namespace recurring

namespace recurring {
// Joins the category table to itself to name a choice with its parent, as "parent - child". Rows
// with f_id 0 are left out, as they have no parent to show. The table depends on the kind and goes
// in through arg, since SQL cannot bind a table name.
QList<store::NamedId> subCategoryChoices(store::Database& db, store::EntryKind kind) {
    auto s = db.prepare(QStringLiteral("SELECT c.id, p.f_name || ' - ' || c.f_name FROM %1 c JOIN %1 p ON p.id = c.f_id "
                                       "WHERE c.f_id <> 0 ORDER BY p.id, c.id")
                            .arg(QLatin1String(store::infoOf(kind).categories)));
    QList<store::NamedId> list;
    while (s.next())
        list.append({s.integer(0), s.text(1)});
    return list;
}
} // namespace recurring
