#pragma once

#include <QtGlobal>

// Figures a worker reads about itself.
namespace Measure {

// Resident set and its peak so far, KiB, from /proc/self/status; and what the program holds
// from the allocator (in use, not merely kept by the allocator for reuse), KiB.
struct Memory
{
    long rssKib = 0;
    long peakKib = 0;
    long heapInUseKib = 0;
};
Memory memory();

// Starts the peak resident set (VmHWM) afresh from the present one, so that the next peak read
// is that of what follows.
void resetPeak();

// User and system time of the whole process so far, nanoseconds.
qint64 processCpuNs();

// Time the process's present threads spent ready to run but waiting for a processor, summed,
// nanoseconds (from /proc/self/task/*/schedstat); -1 when unknown.
qint64 threadsQueuedNs();

} // namespace Measure
