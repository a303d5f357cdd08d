// bench-gen family|stress PATH: writes a generated household database (never overwrites).
#include "generator.h"

#include "store/day.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as an argument, so a valid call has exactly three. After this
    // check anything that isn't "family" must be "stress".
    if (args.size() != 3 || (args[1] != QLatin1String("family") && args[1] != QLatin1String("stress"))) {
        std::fprintf(stderr, "usage: bench-gen family|stress PATH\n");
        return 2;
    }
    const bench::HouseholdSize size = args[1] == QLatin1String("family") ? bench::familySize() : bench::stressSize();
    QElapsedTimer t;
    t.start();
    try {
        // Today's date is an input, so runs on different days pass different arguments. A failure
        // reported as an exception ends with exit code 1, apart from 2 for wrong usage.
        bench::generateHousehold(args[2], QStringLiteral("wobtan"), size, store::Clock::today());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-gen: %s\n", e.what());
        return 1;
    }
    std::printf("%s: %d entries over %d years written in %.1f s\n", qPrintable(size.name), size.entries, size.years,
                t.elapsed() / 1000.0);
    return 0;
}
