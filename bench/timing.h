#pragma once

#include <QString>
#include <QVector>
#include <functional>

namespace bench {

struct Timing {
    QString name;
    double median = 0, min = 0, max = 0; // milliseconds of wall time: what a user waits for
    double cpuMedian = 0;                // milliseconds of this process's processor time (the part others cannot slow)
};

// Runs `op` `runs` times (after one warm-up run unless warmUp is false) and returns its times.
Timing measure(const QString& name, int runs, const std::function<void()>& op, bool warmUp = true);

// Peak resident memory of this process so far, in MiB.
double peakResidentMiB();

} // namespace bench
