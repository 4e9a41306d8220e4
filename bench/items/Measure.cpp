/*
 * Reads a worker's figures about itself on Linux: resident set and its peak from
 * /proc/self/status, allocator bytes in use from glibc's mallinfo2, processor time from getrusage,
 * and time spent waiting for a processor, summed over /proc/self/task. The calls share no state;
 * resetPeak only changes what the kernel reports as the peak, so the next memory() call sees a
 * peak that starts from then.
 */
#include "Measure.h"

#include "ChildProcess.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>
#include <sys/resource.h>

namespace Measure {

Memory memory()
{
    // Read with stdio into a fixed buffer: the reading itself should not move the figures.
    Memory memory;
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return memory;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            memory.rssKib = std::atol(line + 6);
        else if (std::strncmp(line, "VmHWM:", 6) == 0)
            memory.peakKib = std::atol(line + 6);
    }
    std::fclose(status);
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts the arena bytes handed out and hblkhd counts the bytes in mmap'd blocks, so
    // free memory the allocator keeps for reuse is left out.
    memory.heapInUseKib = long((info.uordblks + info.hblkhd) / 1024);
    return memory;
}

void resetPeak()
{
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        // Writing "5" to clear_refs sets VmHWM back to the present resident set.
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

qint64 processCpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

qint64 threadsQueuedNs()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    qint64 sum = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!file.open(QIODevice::ReadOnly))
            continue; // the thread has just ended
        const qint64 queued = ChildProcess::runQueueDelayNs(file.readAll());
        if (queued < 0)
            return -1;
        sum += queued;
    }
    return sum;
}

} // namespace Measure
