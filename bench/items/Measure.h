#pragma once

#include <QtGlobal>

// Figures a worker reads about itself.
namespace Measure {

// Resident set and its peak so far, KiB, from /proc/self/status.
struct Memory
{
    long rssKib = 0;
    long peakKib = 0;
};
Memory memory();

// User and system time of the whole process so far, nanoseconds.
qint64 processCpuNs();

} // namespace Measure
