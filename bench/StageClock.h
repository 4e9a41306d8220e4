#pragma once

#include <QVector>
#include <QtGlobal>

#include <sys/types.h>

// What each pool thread's Ghostscript runs cost, and its time in fsync. The engine runs Ghostscript
// in a helper process per file, started with posix_spawn and reaped with wait4 on the run's own
// thread: this program defines posix_spawn, wait4 and fsync itself, takes the time and the
// helper's figures and hands each call on to the C library. The engine, linked in statically,
// calls these, so its runs are measured as they are, with nothing in the engine added for the
// benchmark. Only spawns of the engine's helper program are counted; every other child (a worker,
// a gs command) passes through untouched.
namespace StageClock {

// What this thread's helpers took since the last call.
struct Helpers
{
    qint64 stageNs = 0;  // from each spawn to the wait4 that reaped it
    qint64 cpuNs = 0;    // the helpers' user and system time
    qint64 queuedNs = 0; // time they were ready to run but waited for a free processor
    long peakRssKib = 0; // the largest helper's own peak resident set
};

Helpers takeThreadHelpers();
// The fsync time of this thread since the last call, in nanoseconds.
qint64 takeThreadSyncNs();
// The helpers of every thread that are started and not yet reaped.
QVector<pid_t> runningHelpers();

} // namespace StageClock
