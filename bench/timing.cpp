#include "timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <sys/resource.h>

namespace bench {

Timing measure(const QString& name, int runs, const std::function<void()>& op, bool warmUp) {
    if (warmUp)
        op();
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        op();
        times << t.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    Timing r;
    r.name = name;
    r.min = times.first();
    r.max = times.last();
    r.median = times.size() % 2 ? times[times.size() / 2] : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    return r;
}

double peakResidentMiB() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace bench
