#include "operations.h"

#include "loans/loanstore.h"
#include "store/database.h"
#include "store/day.h"
#include "store/recalc.h"

namespace bench {

namespace {

// Reads the rows a first screen of a grid shows (the grid fetches the rest only when scrolled).
constexpr int ScreenRows = 30;

void firstScreen(store::Statement&& s) {
    for (int i = 0; i < ScreenRows && s.next(); ++i) {
    }
}

} // namespace

QList<Timing> runAll(const QString& path, const QString& key, int runs) {
    QList<Timing> out;
    auto db = store::Database::open(path, key);
    store::Database& d = *db;
    const QDate today = store::Clock::today();

    out << measure(QStringLiteral("floor: full scan summing every entry amount"), runs, [&] {
        d.scalarInt(QStringLiteral("SELECT (SELECT SUM(s_jine) FROM s_shouru NOT INDEXED) + "
                                   "(SELECT SUM(s_jine) FROM s_zhichu NOT INDEXED)"));
    });
    out << measure(QStringLiteral("open the database (key derivation, schema read)"), runs,
                   [&] { store::Database::open(path, key); });
    out << measure(QStringLiteral("RecalcAccountBalances"), runs, [&] { store::RecalcAccountBalances(d); });

    for (const auto dir : {loans::LoanDirection::Lent, loans::LoanDirection::Borrowed}) {
        const QString name = dir == loans::LoanDirection::Lent ? QStringLiteral("借出") : QStringLiteral("借入");
        out << measure(QStringLiteral("loan page %1: last 30 days, list and total").arg(name), runs, [&] {
            const loans::LoanFilter f{today.addDays(-30), today, QString()};
            firstScreen(loans::searchLoans(d, dir, f));
            loans::sumRemaining(d, dir, f);
        });
        out << measure(QStringLiteral("loan page %1: keyword over all years").arg(name), runs, [&] {
            const loans::LoanFilter f{QDate(1900, 1, 1), today, QStringLiteral("舅舅")};
            firstScreen(loans::searchLoans(d, dir, f));
            loans::sumRemaining(d, dir, f);
        });
    }
    return out;
}

} // namespace bench
