/*
 * Runs the SQL for loans and their repayments, with the tables picked by direction and the values
 * bound. The repayment rows decide a loan's figures: j_ruMoney is their sum and j_yuMoney is
 * j_chuMoney less that sum. Inserting, changing or deleting a repayment therefore ends in
 * recalcLoan inside the same transaction, so the rows and the figures are committed together. The
 * list functions return a bound statement for the caller to step through, while the read functions
 * give nullopt for a missing row.
 */
#include "loanstore.h"

#include "store/sqltext.h"

namespace loans {

namespace {

// The name is spliced into the SQL by arg(), because a table name cannot be a bound parameter. It
// must therefore come from the traits and not from input.
QString loanTable(LoanDirection dir) {
    return QString::fromLatin1(traits(dir).loanTable);
}
QString repaymentTable(LoanDirection dir) {
    return QString::fromLatin1(traits(dir).repaymentTable);
}

// FROM and WHERE of the loan list, shared by the list and its sum. Inner joins drop loans whose
// member or account was deleted; a NULL among the four searched texts makes the whole text NULL,
// which never matches.
QString loanListFrom(LoanDirection dir, const LoanFilter& filter) {
    // The table name is filled in before the condition is appended, so arg() does not scan the
    // condition's text for place markers. Both callers rely on the aliases l, a and u set here.
    QString sql = QStringLiteral(" FROM %1 l"
                                 " JOIN s_zhanghu a ON a.id = l.z_id"
                                 " JOIN s_user u ON u.id = l.j_jiekuanren"
                                 " WHERE ")
                      .arg(loanTable(dir));
    // The four texts are joined without separators, so a keyword can match across a boundary:
    // member "Ann" and account "Cash" give "AnnCash", which contains "nCa".
    return sql + store::dayRangeCondition(QStringLiteral("l.j_date"),
                                          QStringLiteral("u.s_name || a.z_name || l.j_other || l.j_jiege"), filter);
}

// Insert and update share these seven names, so a parameter added here has to appear in both
// statements. The update binds :id itself.
void bindLoan(store::Statement& s, const LoanInput& l) {
    s.bind(":date", l.date)
        .bind(":account", l.accountId)
        .bind(":amount", l.amount)
        .bind(":expected", l.expectedDate)
        .bind(":counterpart", l.counterpart)
        .bind(":member", l.memberId)
        .bind(":note", l.note);
}

// :loan is bound for updates as well, which is what lets a changed repayment move to another loan.
void bindRepayment(store::Statement& s, const RepaymentInput& r) {
    s.bind(":loan", r.loanId)
        .bind(":date", r.date)
        .bind(":account", r.accountId)
        .bind(":amount", r.amount)
        .bind(":payer", r.payer)
        .bind(":note", r.note);
}

// The two statements of the recomputation, without a transaction of their own.
void recalcLoan(store::Database& db, LoanDirection dir, qint64 loanId) {
    // SUM over no rows is NULL, so COALESCE turns a loan without repayments into 0 repaid.
    db.prepare(QStringLiteral("UPDATE %1 SET j_ruMoney = COALESCE((SELECT SUM(h_jine) FROM %2 WHERE h_jid = :id), 0)"
                              " WHERE id = :id")
                   .arg(loanTable(dir), repaymentTable(dir)))
        .bind(":id", loanId)
        .exec();
    // Must run second, since it reads the j_ruMoney just written. With an amount of 1000 and
    // repayments of 300 and 250, the first statement stores 550 and this one 450.
    db.prepare(QStringLiteral("UPDATE %1 SET j_yuMoney = j_chuMoney - j_ruMoney WHERE id = :id").arg(loanTable(dir)))
        .bind(":id", loanId)
        .exec();
}

// Being noreturn, it serves as a guard: code after the call may rely on the record having been
// found.
[[noreturn]] void recordGone() {
    throw store::DbError(QStringLiteral("该记录已不存在，可能已被删除。"));
}

} // namespace

store::Statement searchLoans(store::Database& db, LoanDirection dir, const LoanFilter& filter) {
    // The remaining amount is computed with the same expression that sumRemaining adds up, so the
    // rows and the total agree whatever the stored j_yuMoney holds.
    auto s =
        db.prepare(QStringLiteral("SELECT l.id, l.j_date, l.z_id, l.j_chuMoney, l.j_ruMoney,"
                                  " l.j_chuMoney - l.j_ruMoney AS j_yuMoney, l.j_shoudate, l.j_jiege,"
                                  " l.j_jiekuanren, l.j_other, l.j_class, u.s_name AS s_name, a.z_name AS z_name") +
                   loanListFrom(dir, filter) + QStringLiteral(" ORDER BY l.j_date DESC, l.id DESC"));
    // Needs the same filter that built the text, because the condition and its parameters both
    // come from it.
    store::bindDayRange(s, filter);
    return s;
}

store::Money sumRemaining(store::Database& db, LoanDirection dir, const LoanFilter& filter) {
    // COALESCE makes the total 0 when no loan matches. An overpaid loan lowers it: 100 lent and
    // 120 repaid counts as -20.
    auto s =
        db.prepare(QStringLiteral("SELECT COALESCE(SUM(l.j_chuMoney - l.j_ruMoney), 0)") + loanListFrom(dir, filter));
    store::bindDayRange(s, filter);
    return s.next() ? s.money(0) : store::Money();
}

// Reads the loan table alone, so a loan that the list leaves out because its member or account was
// deleted can still be read.
std::optional<Loan> readLoan(store::Database& db, LoanDirection dir, qint64 id) {
    auto s = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE id = :id").arg(loanTable(dir)));
    s.bind(":id", id);
    if (!s.next())
        return std::nullopt;
    Loan l;
    l.id = s.integer("id");
    l.date = s.day("j_date");
    l.accountId = s.integer("z_id");
    l.amount = s.money("j_chuMoney");
    l.repaid = s.money("j_ruMoney");
    l.remaining = s.money("j_yuMoney");
    l.expectedDate = s.day("j_shoudate");
    l.counterpart = s.text("j_jiege");
    l.memberId = s.integer("j_jiekuanren");
    l.note = s.text("j_other");
    return l;
}

qint64 insertLoan(store::Database& db, LoanDirection dir, const LoanInput& loan) {
    // The single :amount fills both j_chuMoney and j_yuMoney. j_ruMoney is not listed and takes
    // the column's default.
    auto s = db.prepare(QStringLiteral("INSERT INTO %1 (j_date, z_id, j_chuMoney, j_yuMoney, j_shoudate, j_jiege,"
                                       " j_jiekuanren, j_other)"
                                       " VALUES (:date, :account, :amount, :amount, :expected, :counterpart, :member,"
                                       " :note)")
                            .arg(loanTable(dir)));
    bindLoan(s, loan);
    s.exec();
    return db.lastInsertId();
}

void updateLoan(store::Database& db, LoanDirection dir, qint64 id, const LoanInput& loan) {
    // The right-hand sides of an UPDATE see the old row, so j_yuMoney is worked out from :amount.
    // Raising 1000 to 1200 with 300 repaid gives 900, where j_chuMoney - j_ruMoney would give 700.
    auto s = db.prepare(QStringLiteral("UPDATE %1 SET j_chuMoney = :amount, j_jiekuanren = :member,"
                                       " j_jiege = :counterpart, j_other = :note, z_id = :account, j_date = :date,"
                                       " j_shoudate = :expected, j_yuMoney = :amount - j_ruMoney WHERE id = :id")
                            .arg(loanTable(dir)));
    bindLoan(s, loan);
    s.bind(":id", id);
    s.exec();
    if (db.changes() == 0)
        recordGone();
}

bool loanHasRepayments(store::Database& db, LoanDirection dir, qint64 loanId) {
    auto s = db.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE h_jid = :id)").arg(repaymentTable(dir)));
    s.bind(":id", loanId);
    return s.next() && s.integer(0) != 0;
}

bool deleteLoan(store::Database& db, LoanDirection dir, qint64 id) {
    // The check and the delete are one statement: a repayment saved meanwhile still blocks it.
    auto s =
        db.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id AND NOT EXISTS (SELECT 1 FROM %2 WHERE h_jid = :id)")
                       .arg(loanTable(dir), repaymentTable(dir)));
    s.bind(":id", id);
    s.exec();
    // When nothing was deleted, the second query tells why: repayments exist and the answer is
    // false, or the loan was already gone and the answer is true.
    return db.changes() > 0 || !loanHasRepayments(db, dir, id);
}

// For callers without a transaction. The repayment functions below call recalcLoan directly, as
// they have already opened their own.
void RecalcLoanRepaid(store::Database& db, LoanDirection dir, qint64 loanId) {
    store::Transaction tx(db);
    recalcLoan(db, dir, loanId);
    tx.commit();
}

store::Statement loansDueBy(store::Database& db, LoanDirection dir, const QDate& limit) {
    // What is owed is computed, not read from j_yuMoney. A loan of 500 with 500 repaid owes 0 and
    // drops out, as does an overpaid one.
    auto s = db.prepare(QStringLiteral("SELECT id, j_jiege, j_chuMoney - j_ruMoney AS owed, j_shoudate FROM %1 "
                                       "WHERE j_shoudate <> '' AND j_shoudate <= :limit "
                                       "AND j_chuMoney - j_ruMoney > 0")
                            .arg(loanTable(dir)));
    s.bind(":limit", limit);
    return s;
}

store::Statement listRepayments(store::Database& db, LoanDirection dir, qint64 loanId) {
    // The LEFT JOIN keeps repayments whose account was deleted, since they still count in the
    // loan's repaid sum. h_jid is selected because the panel reads the loan's id from the row.
    auto s = db.prepare(QStringLiteral("SELECT r.id, r.h_jid, r.h_date, r.h_jine, r.h_name, r.h_other,"
                                       " a.z_name AS z_name, r.h_zid"
                                       " FROM %1 r LEFT JOIN s_zhanghu a ON a.id = r.h_zid"
                                       " WHERE r.h_jid = :loan ORDER BY r.id")
                            .arg(repaymentTable(dir)));
    s.bind(":loan", loanId);
    return s;
}

std::optional<Repayment> readRepayment(store::Database& db, LoanDirection dir, qint64 id) {
    auto s = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE id = :id").arg(repaymentTable(dir)));
    s.bind(":id", id);
    if (!s.next())
        return std::nullopt;
    Repayment r;
    r.id = s.integer("id");
    r.loanId = s.integer("h_jid");
    r.date = s.day("h_date");
    r.accountId = s.integer("h_zid");
    r.amount = s.money("h_jine");
    r.payer = s.text("h_name");
    r.note = s.text("h_other");
    return r;
}

qint64 insertRepayment(store::Database& db, LoanDirection dir, const RepaymentInput& repayment) {
    store::Transaction tx(db);
    auto s = db.prepare(QStringLiteral("INSERT INTO %1 (h_date, h_zid, h_jine, h_name, h_other, h_jid)"
                                       " VALUES (:date, :account, :amount, :payer, :note, :loan)")
                            .arg(repaymentTable(dir)));
    bindRepayment(s, repayment);
    s.exec();
    const qint64 id = db.lastInsertId();
    // Runs before the commit, so a failure here leaves the new repayment uncommitted too.
    recalcLoan(db, dir, repayment.loanId);
    tx.commit();
    return id;
}

void updateRepayment(store::Database& db, LoanDirection dir, qint64 id, const RepaymentInput& repayment) {
    store::Transaction tx(db);
    // A repayment that moves to another loan leaves the old loan to be recomputed too.
    const auto before = readRepayment(db, dir, id);
    if (!before)
        recordGone();
    auto s = db.prepare(QStringLiteral("UPDATE %1 SET h_jid = :loan, h_jine = :amount, h_name = :payer,"
                                       " h_other = :note, h_zid = :account, h_date = :date WHERE id = :id")
                            .arg(repaymentTable(dir)));
    bindRepayment(s, repayment);
    s.bind(":id", id);
    s.exec();
    recalcLoan(db, dir, repayment.loanId);
    // Moving 200 from loan 7 to loan 9 raises the sum of 9 and lowers that of 7. Without this
    // second call loan 7 would go on counting the 200.
    if (before->loanId != repayment.loanId)
        recalcLoan(db, dir, before->loanId);
    tx.commit();
}

std::optional<qint64> deleteRepayment(store::Database& db, LoanDirection dir, qint64 id) {
    store::Transaction tx(db);
    // The loan's id has to be read before the row is deleted, as nothing else passed in names the
    // loan.
    const auto before = readRepayment(db, dir, id);
    if (!before)
        return std::nullopt;
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(repaymentTable(dir))).bind(":id", id).exec();
    recalcLoan(db, dir, before->loanId);
    tx.commit();
    return before->loanId;
}

} // namespace loans
