// bench-run NAME PATH [RUNS [GROUP]]: times what a user waits for on the database at PATH and prints
// one table row per operation, with its ratio to the floor (one plain full scan summing every amount
// of the entry tables), measured in the same run. GROUP times one group of rows alone (open, home,
// entries, accounts, planning, due, report).
#include "operations.h"
#include "timing.h"

#include "store/database.h"
#include "store/day.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench-run NAME PATH [RUNS [GROUP]]\n");
        return 2;
    }
    const QString name = args[1];
    const QString path = args[2];
    const int runs = args.size() > 3 ? args[3].toInt() : 7;
    const QString only = args.size() > 4 ? args[4] : QString();
    const QStringList groups = {"open", "home", "entries", "accounts", "planning", "due", "report"};
    if (!only.isEmpty() && !groups.contains(only)) {
        std::fprintf(stderr, "bench-run: no group %s (%s)\n", qPrintable(only), qPrintable(groups.join(", ")));
        return 2;
    }
    try {
        const QList<bench::Timing> rows = bench::runAll(path, QStringLiteral("wobtan"), runs, only);
        const bench::Timing& floor = rows.first();
        std::printf("\n%s (%s), %d runs each, peak resident memory %.0f MiB\n\n", qPrintable(name), qPrintable(path),
                    runs, bench::peakResidentMiB());
        std::printf("| operation | median ms | min ms | max ms | × floor | CPU ms | CPU × floor |\n"
                    "|---|---:|---:|---:|---:|---:|---:|\n");
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        for (const bench::Timing& t : rows)
            std::printf("| %s | %.2f | %.2f | %.2f | %.3f | %.2f | %.3f |\n", qPrintable(t.name), t.median, t.min,
                        t.max, ratio(t.median, floor.median), t.cpuMedian, ratio(t.cpuMedian, floor.cpuMedian));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-run: %s\n", e.what());
        return 1;
    }
    return 0;
}
