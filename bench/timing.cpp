/*
 * Times an operation by wall clock and by this process's processor time, and reports peak memory.
 * measure() collects one sample of each per run, then reduces them; it needs at least one run,
 * since it dereferences the smallest and largest sample.
 */
#include "timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <sys/resource.h>
#include <time.h>

namespace bench {

namespace {
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Sorts its own copy. An even count averages the middle two: 1, 2, 4, 9 gives 3.
double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
} // namespace

Timing measure(const QString& name, int runs, const std::function<void()>& op, bool warmUp) {
    if (warmUp)
        op();
    QVector<double> times, cpu;
    for (int i = 0; i < runs; ++i) {
        const double c = cpuMs();
        QElapsedTimer t;
        t.start();
        op();
        times << t.nsecsElapsed() / 1e6;
        cpu << cpuMs() - c;
    }
    Timing r;
    r.name = name;
    r.min = *std::min_element(times.begin(), times.end());
    r.max = *std::max_element(times.begin(), times.end());
    r.median = median(times);
    r.cpuMedian = median(cpu);
    return r;
}

double peakResidentMiB() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace bench
